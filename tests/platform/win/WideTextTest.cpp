/*
 * Checks that text survives the conversion from UTF-8 to UTF-16 and back, and how malformed input
 * is replaced.
 */
#include "platform/win/WideText.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

TEST(WideText, ConvertsBetweenUtf8AndUtf16) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"http://example.com/", L"http://example.com/"},
        {"天気予報 ～", L"\u5929\u6c17\u4e88\u5831 \uff5e"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"}, // beyond the BMP: a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.utf8;
    }
    // Malformed input is lossy and so checked one way: the stray byte 0xFF and the lone surrogate
    // 0xD800 both become U+FFFD.
    EXPECT_EQ(WideFromUtf8("a\xFFz"), L"a\uFFFDz");
    EXPECT_EQ(Utf8FromWide(L"a\xD800z"), "a\xEF\xBF\xBDz");
}

} // namespace
} // namespace pagebell
