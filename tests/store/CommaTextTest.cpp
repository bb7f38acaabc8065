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
        Case{"\xe9\x80\x9f", {"\xe9\x80\x9f"}}, // bytes above 127 belong to the field
        // A lead byte takes the byte after it, even a comma, a quote or a blank.
        Case{"\x82,x,y", {"\x82,x", "y"}}, Case{"\"\x82\"\",z", {"\x82\"", "z"}},
        Case{"\x82 x", {"\x82 x"}}));

struct Joined {
    Fields fields;
    std::string line;
};

class CommaTextJoin : public testing::TestWithParam<Joined> {};

TEST_P(CommaTextJoin, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(JoinCommaText(GetParam().fields), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CommaTextJoin,
    testing::Values(
        Joined{{}, ""}, Joined{{""}, ""}, Joined{{"a", "", "b"}, "a,,b"},
        Joined{{"a b"}, "\"a b\""}, Joined{{"a,b"}, "\"a,b\""},
        Joined{{"say \"hi\""}, "\"say \"\"hi\"\"\""}, Joined{{"tab\there"}, "\"tab\there\""},
        Joined{{"\x1f"}, "\"\x1f\""}, Joined{{"a;b=c"}, "a;b=c"},
        // The harvest's line: key, address, no kind, a blank date, flag 0, a blank note.
        Joined{{"My Page", "http://a.jp/?q=1,2", "-1", " ", "0", " "},
               "\"My Page\",\"http://a.jp/?q=1,2\",-1,\" \",0,\" \""},
        // Trailing bytes 0x2C, 0x22 and 0x20 after a lead byte are part of one character.
        Joined{{"\x82,", "\x82\"", "\x82 "}, "\x82,,\x82\",\x82 "},
        Joined{{"\x95\x5c \x8e\xa6"}, "\"\x95\x5c \x8e\xa6\""}));

TEST(CommaTextRoundTrip, GivesBackEveryField) {
    const Fields awkward = {"",
                            " ",
                            "  lead and trail  ",
                            "\"",
                            "\"\"",
                            "\"quoted\"",
                            ",",
                            ",,",
                            "a,\"b\", c",
                            "\t\x01\x1f",
                            "http://example.jp/a?x=1&y=2;z=\"3\"",
                            "\x95\x5c\x8e\xa6 \x83\x5c\x83\x74\x83\x67", // 表示 ソフト
                            "\x82,\x82\"",
                            "-1",
                            "end,"};
    EXPECT_EQ(SplitCommaText(JoinCommaText(awkward)), awkward);
    for (const std::string& field : awkward) {
        EXPECT_EQ(SplitCommaText(JoinCommaText({field, "next"})), (Fields{field, "next"})) << field;
    }
}

} // namespace
} // namespace pagebell
