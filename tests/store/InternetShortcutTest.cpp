#include "store/InternetShortcut.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

struct Shortcut {
    const char* name;
    std::string text;
    std::string url;
};

class InternetShortcutCase : public testing::TestWithParam<Shortcut> {};

TEST_P(InternetShortcutCase, GivesTheAddress) {
    EXPECT_EQ(ReadInternetShortcutUrl(GetParam().text), GetParam().url);
}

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
        Shortcut{"ZeroBytesInside", std::string("[InternetShortcut]\nX=\0\nURL=http://a/\n", 37),
                 "http://a/"},
        Shortcut{"ZeroByteEndsTheValue",
                 std::string("[InternetShortcut]\nURL=http://a/\0\0x \n", 37), "http://a/"},
        Shortcut{"ZeroByteRightAfterEquals",
                 std::string("[InternetShortcut]\nURL=\0http://a/\n", 34), ""}),
    [](const testing::TestParamInfo<Shortcut>& row) { return row.param.name; });

} // namespace
} // namespace pagebell
