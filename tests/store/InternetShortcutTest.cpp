/*
 * Runs the texts of Internet shortcut files through ReadInternetShortcutUrl and compares the
 * address it gives. The first URL key in the InternetShortcut section counts, but a usable one in
 * InternetShortcut.W goes before it, whichever section comes first. Non-ASCII bytes that form
 * UTF-8 come back percent-encoded, while CP932 bytes are returned unchanged. Section and key names
 * are matched without regard to letter case or the blanks around them.
 */
#include "store/InternetShortcut.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

struct Shortcut {
    const char* name;
    std::string text;
    // Empty when the text holds no address in the right section.
    std::string url;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes, so it must stay in the namespace of Shortcut.
void PrintTo(const Shortcut& shortcut, std::ostream* out) {
    *out << shortcut.name;
}

class InternetShortcutCase : public testing::TestWithParam<Shortcut> {};

// A text without an address must come back as an empty string and not as an exception, since
// nothing here catches one.
TEST_P(InternetShortcutCase, GivesTheAddress) {
    EXPECT_EQ(ReadInternetShortcutUrl(GetParam().text), GetParam().url);
}

// The wide rows hold UTF-7: +AOlZKWwX- carries the UTF-16 units 00E9 5929 6C17, which become
// %C3%A9%E5%A4%A9%E6%B0%97, and "+-" is a plain plus sign. If the wide value is empty or no valid
// UTF-7, the ANSI one is used. A zero byte ends the value it stands in, not the file: after X=\0
// the URL line is still found. Rows with zero bytes pass their length, such as 37, since a literal
// alone would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Files, InternetShortcutCase,
    testing::Values(
        Shortcut{"CrLf", "[InternetShortcut]\r\nURL=http://a.jp/\r\n", "http://a.jp/"},
        Shortcut{"Lf", "[InternetShortcut]\nURL=http://a.jp/\n", "http://a.jp/"},
        Shortcut{"NoFinalLineEnd", "[InternetShortcut]\nURL=http://a.jp/", "http://a.jp/"},
        Shortcut{"ValueTakenRaw", "[InternetShortcut]\nURL=http://a.jp/?a=1,2&b= c;d\n",
                 "http://a.jp/?a=1,2&b= c;d"},
        Shortcut{"BlanksAroundTrimmed", "[InternetShortcut]\n  url  =  http://a.jp/ \t\n",
                 "http://a.jp/"},
        Shortcut{"SectionIgnoresCase", "[ internetshortcut ]\nURL=http://a.jp/\n", "http://a.jp/"},
        Shortcut{"OtherSectionFirst",
                 "[DEFAULT]\nBASEURL=http://base/\nURL=http://wrong/\n"
                 "[InternetShortcut]\nIconIndex=0\nURL=http://right/\nURL=http://second/\n",
                 "http://right/"},
        Shortcut{"KeyInLaterSection", "[InternetShortcut]\nIconIndex=0\n[Other]\nURL=http://x/\n",
                 ""},
        Shortcut{"NoSection", "URL=http://a.jp/\n", ""},
        Shortcut{"EmptyValue", "[InternetShortcut]\nURL=\n", ""},
        Shortcut{"NoValueLine", "[InternetShortcut]\nURL\n", ""},
        Shortcut{"PlainText", "curly hair is fun\n", ""},
        Shortcut{"ByteOrderMark", "\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://a.jp/\r\n",
                 "http://a.jp/"},
        Shortcut{"Utf8PercentEncoded",
                 "\xEF\xBB\xBF[InternetShortcut]\nURL=http://a.jp/\xE6\x97\xA5?q=\xC3\xA9\n",
                 "http://a.jp/%E6%97%A5?q=%C3%A9"},
        Shortcut{"Cp932KeptAsStored", "[InternetShortcut]\nURL=http://a.jp/\x95\x5c\n",
                 "http://a.jp/\x95\x5c"},
        // 東京 in CP932: no UTF-8.
        Shortcut{"Cp932Japanese", "[InternetShortcut]\nURL=http://a.jp/\x93\x8c\x8b\x9e\n",
                 "http://a.jp/\x93\x8c\x8b\x9e"},
        Shortcut{"AsciiOnly", "[InternetShortcut]\nURL=http://a.jp/?q=%E6%9D%B1\n",
                 "http://a.jp/?q=%E6%9D%B1"},
        // As Linux editors save it. 天気 could be no CP932 text; 東京 could (譚ｱ莠ｬ).
        Shortcut{"Utf8WithoutMark",
                 "[InternetShortcut]\nURL=https://w.example/\xE5\xA4\xA9\xE6\xB0\x97?city="
                 "\xE6\x9D\xB1\xE4\xBA\xAC\n",
                 "https://w.example/%E5%A4%A9%E6%B0%97?city=%E6%9D%B1%E4%BA%AC"},
        Shortcut{"Utf8ThatCp932CouldReadToo",
                 "[InternetShortcut]\nURL=https://w.example/\xE6\x9D\xB1\xE4\xBA\xAC\n",
                 "https://w.example/%E6%9D%B1%E4%BA%AC"},
        Shortcut{"Utf8ElsewhereInTheFile",
                 "[InternetShortcut]\nURL=https://w.example/\n[Note]\nText=\xE5\xA4\xA9\n",
                 "https://w.example/"},
        // As Windows saves an address outside its ANSI code page: "?" in the ANSI section,
        // the whole address (é天気) in UTF-7 in the other.
        Shortcut{"WideSection",
                 "[InternetShortcut]\r\nURL=https://w.example/???\r\n"
                 "[InternetShortcut.W]\r\nURL=https://w.example/+AOlZKWwX-\r\n",
                 "https://w.example/%C3%A9%E5%A4%A9%E6%B0%97"},
        Shortcut{"WideSectionFirst",
                 "[InternetShortcut.W]\nURL=https://w.example/a+-b\n"
                 "[InternetShortcut]\nURL=https://w.example/ansi\n",
                 "https://w.example/a+b"},
        Shortcut{"WideSectionNoUtf7",
                 "[InternetShortcut]\nURL=https://w.example/ansi\n"
                 "[InternetShortcut.W]\nURL=https://w.example/+\xE6\x9D\n",
                 "https://w.example/ansi"},
        Shortcut{"WideSectionEmpty",
                 "[InternetShortcut]\nURL=https://w.example/ansi\n[InternetShortcut.W]\nURL=\n",
                 "https://w.example/ansi"},
        Shortcut{"ZeroBytesInside", std::string("[InternetShortcut]\nX=\0\nURL=http://a/\n", 37),
                 "http://a/"},
        Shortcut{"ZeroByteEndsTheValue",
                 std::string("[InternetShortcut]\nURL=http://a/\0\0x \n", 37), "http://a/"},
        Shortcut{"ZeroByteRightAfterEquals",
                 std::string("[InternetShortcut]\nURL=\0http://a/\n", 34), ""}),
    [](const testing::TestParamInfo<Shortcut>& row) { return row.param.name; });

} // namespace
} // namespace pagebell
