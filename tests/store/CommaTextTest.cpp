#include "store/CommaText.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

using namespace std::string_literals;
using Fields = std::vector<std::string>;

struct Case {
    std::string text;
    Fields fields;
};

class CommaTextCase : public testing::TestWithParam<Case> {};

TEST_P(CommaTextCase, SplitsIntoFields) {
    EXPECT_EQ(SplitCommaText(GetParam().text), GetParam().fields) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommaTextCase,
    testing::Values(
        Case{"", {}}, Case{" \t ", {}}, Case{"a", {"a"}}, Case{"a,b,c", {"a", "b", "c"}},
        Case{"\"Pagebell\", \"http://example.jp/info\"", {"Pagebell", "http://example.jp/info"}},
        Case{"a b\tc", {"a", "b", "c"}},                     // blanks separate like commas
        Case{"  a ,  b  ", {"a", "b"}},                      // and are skipped around fields
        Case{"a,,b", {"a", "", "b"}}, Case{",a", {"", "a"}}, // empty fields
        Case{"a,", {"a"}}, Case{"a, ,b", {"a", "", "b"}},
        Case{"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},    // a doubled quote is one quote
        Case{"\"a,b c\",d", {"a,b c", "d"}},                  // separators inside quotes stay
        Case{"\"\",x", {"", "x"}}, Case{"\"open", {"open"}},  // no closing quote: to the end
        Case{"\"a\"b", {"a", "b"}},                           // text after the closing quote
        Case{"x\x01y", {"x", "y"}},                           // any control character
        Case{"a,b\0c,d"s, {"a", "b"}},                        // a zero byte ends the text
        Case{"\x95\x5c\x8e\xa6,\"\x83\x5c\x83\x74\x83\x67\"", // CP932: 表示,"ソフト"
             {"\x95\x5c\x8e\xa6", "\x83\x5c\x83\x74\x83\x67"}},
        Case{"\xe9\x80\x9f", {"\xe9\x80\x9f"}})); // bytes above 127 belong to the field

} // namespace
} // namespace pagebell
