/*
 * Checks the byte-level text helpers: trimming, ASCII case folding and searching, and
 * percent-encoding. The tables hold one edge case per row, and a failing row prints its input.
 * Bytes above 127 must come through trimming and case folding unchanged, since they may be part of
 * a multi-byte character.
 */
#include "store/AsciiText.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

TEST(AsciiText, TrimsOnlyTheGivenBlanksAtEitherEnd) {
    struct Case {
        std::string_view text;
        std::string_view blanks;
        std::string_view trimmed;
    };
    using namespace std::string_view_literals;
    // The zero-byte row needs sv on both literals: a view made from a plain literal would end at
    // the first zero and compare empty text. Zero bytes are not trimmed, so they also shield the
    // blanks between them.
    const Case cases[] = {
        {" \tURL = x \t", kSpaceAndTab, "URL = x"},
        {"\r\n 42 \v", kSpaceAndTab, "\r\n 42 \v"},
        {"\r\n 42 \v", kSpaceAndControls, "42"},
        {"\x01\x1F 7\x7F", kSpaceAndControls, "7\x7F"},
        {"\0 7 \0"sv, kSpaceAndControls, "\0 7 \0"sv},
        {" \t \t", kSpaceAndTab, ""},
        {"", kSpaceAndControls, ""},
        {"a b", kSpaceAndTab, "a b"},
        {" \x81\x40 ", kSpaceAndTab, "\x81\x40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trimmed(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(AsciiText, FoldsOnlyAsciiLetters) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool same;
    };
    const Case cases[] = {
        {"InternetShortcut", "INTERNETSHORTCUT", true},
        {".sch", ".SCH", true},
        {"url", "URLs", false},
        {"[", "{", false}, // one letter-case step apart, but no letters
        {"@", "`", false},
        {"\xC3\xA9", "\xC3\x89", false}, // é and É are no ASCII letters
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_EQ(AsciiUpper('z'), 'Z');
    EXPECT_EQ(AsciiUpper('_'), '_');
    EXPECT_EQ(AsciiLower('Z'), 'z');
    EXPECT_EQ(AsciiLower('\xC9'), '\xC9');

    std::string address = "HTTPS://Example.COM/Path";
    AsciiLowerInPlace(address, 19);
    EXPECT_EQ(address, "https://example.com/Path");
    AsciiLowerInPlace(address, 1000);
    EXPECT_EQ(address, "https://example.com/path");

    EXPECT_EQ(FindIgnoringAsciiCase("Page.URL", ".url"), 4u);
    EXPECT_EQ(FindIgnoringAsciiCase("Page.URL", ".lnk"), std::string_view::npos);
    EXPECT_EQ(FindIgnoringAsciiCase("Page", ""), 0u);
}

TEST(AsciiText, PercentEncodesTheBytesNotKept) {
    struct Case {
        std::string_view text;
        KeepByte keep;
        std::string_view encoded;
    };
    // The predicate alone decides what stays: KeepAscii leaves even a blank, KeepNoByte encodes
    // letters too. KeepPathByte must encode "%" itself as %25, or a folder named "100%" could not
    // be told from an escape.
    const Case cases[] = {
        {"http://例.jp/?q=a b", KeepAscii, "http://%E4%BE%8B.jp/?q=a b"},
        {"\x7F\x80\xFF", KeepAscii, "\x7F%80%FF"},
        {"a/b", KeepNoByte, "%61%2F%62"},
        {"/home/a b/100%/~x-y_z.sqlite", KeepPathByte, "/home/a%20b/100%25/~x-y_z.sqlite"},
        {"/tmp/?#&\xE3", KeepPathByte, "/tmp/%3F%23%26%E3"},
        {"", KeepNoByte, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentEncoded(c.text, c.keep), c.encoded) << c.text;
    }
}

} // namespace
} // namespace pagebell
