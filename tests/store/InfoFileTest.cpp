/*
 * Feeds small info-file texts through ReadInfoFileAddress and compares the address it gives; an
 * empty address means the first line has no usable second field. The rows fix how quotes, line
 * ends, zero bytes and CP932 lead bytes bound that field.
 */
#include "store/InfoFile.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

struct InfoFile {
    const char* name;
    std::string text;
    std::string address;
};

class InfoFileCase : public testing::TestWithParam<InfoFile> {};

TEST_P(InfoFileCase, GivesTheSecondFieldOfTheFirstLine) {
    EXPECT_EQ(ReadInfoFileAddress(GetParam().text), GetParam().address);
}

// The zero-byte row passes its length, 13, because a plain literal would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Files, InfoFileCase,
    testing::Values(
        InfoFile{"CrLf", "2.10,http://a.jp/ev/\r\nnext,http://b/\r\n", "http://a.jp/ev/"},
        InfoFile{"LoneCr", "2.10,http://a.jp/\rx,http://b/", "http://a.jp/"},
        InfoFile{"NoLineEnd", "2.10,http://a.jp/", "http://a.jp/"},
        InfoFile{"Quoted", "v,\"http://a.jp/?a=1,2 \"\"b\"\"\"\n", "http://a.jp/?a=1,2 \"b\""},
        InfoFile{"OneField", "2.10\nv,http://b/\n", ""},
        InfoFile{"EmptySecondField", "2.10,,http://c/\n", ""}, InfoFile{"EmptyFile", "", ""},
        InfoFile{"ZeroByteEndsTheLine", std::string("v\0,http://a/\n", 13), ""},
        InfoFile{"Cp932TrailByteIsNoComma", "\x81\x2C,http://a.jp/\n", "http://a.jp/"},
        InfoFile{"UnclosedQuote", "v,\"http://a.jp/", "http://a.jp/"}),
    [](const testing::TestParamInfo<InfoFile>& row) { return row.param.name; });

} // namespace
} // namespace pagebell
