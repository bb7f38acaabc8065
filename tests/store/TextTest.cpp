/*
 * Checks the conversions between UTF-8 and CP932 and the comparison of key names, which works on
 * CP932 bytes. The strict conversion gives either all the bytes or the first character it could
 * not map, and the replacing one always gives bytes and says whether it had to substitute. The key
 * name tests first pass their UTF-8 literals through the strict conversion, so they rely on the
 * round trip tested before them.
 */
#include "store/Cp932.h"
#include "store/KeyName.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

// Throws std::bad_optional_access when a literal has no CP932 form, so a mistyped test text fails
// at once instead of comparing wrong bytes.
std::string Cp932(const char* utf8) {
    return Utf8ToCp932(utf8).bytes.value();
}

TEST(Cp932Text, RoundTripsNecAndIbmCharacters) {
    // "表" has 0x5C ('\') as its second byte; ① and ⅰ come from the NEC and IBM extensions.
    const char* text = "表示①ⅰ髙ｱｲｳ～";
    const std::string bytes = Cp932(text);
    EXPECT_EQ(bytes.substr(0, 2), "\x95\x5c");
    EXPECT_EQ(Cp932ToUtf8(bytes), text);
}

TEST(Cp932Text, NamesTheFirstCharacterItCannotHold) {
    const Cp932Result result = Utf8ToCp932("ab😀c");
    EXPECT_FALSE(result.bytes.has_value());
    EXPECT_EQ(result.unmappable, U'😀');
    EXPECT_EQ(Utf8ToCp932("한").unmappable, U'한');
}

TEST(Cp932Text, UndefinedBytesBecomeReplacementCharacters) {
    // The undefined pair 85 40 gives one U+FFFD (EF BF BD), not one for each byte; below, a lead
    // byte with no second byte gives one as well.
    EXPECT_EQ(Cp932ToUtf8("a\x85\x40z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");
}

TEST(Utf8Text, IsWellFormedOnlyWithoutOverlongFormsSurrogatesOrCutCharacters) {
    struct Case {
        const char* bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"表示😀", true},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true}, // U+FFFF, U+10FFFF
        {"a\x80", false},
        {"\xFF", false},
        {"\xC0\xAF", false},         // '/' overlong
        {"\xE0\x80\xAF", false},     // '/' overlong
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xE3\x81", false},
        {"\xE3\x81z", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUtf8Text(c.bytes), c.utf8) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(Cp932Text, ReplacesEachCharacterItCannotHoldAndEachByteThatIsNoUtf8) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        {"a😀b한", "a?b?"},         {"a\xFFz", "a?z"},
        {"a\xED\xA0\x80z", "a?z"}, // a surrogate is one character
        {"a\xC0\xAFz", "a?z"},     // so is an overlong form
        {"a\xE3\x81", "a??"},      // a cut character is bytes that are none
        {"\xE3\x81z", "??z"},
    };
    for (const Case& c : cases) {
        const Cp932Replaced result = Utf8ToCp932Replacing(c.utf8, '?');
        EXPECT_EQ(result.bytes, c.bytes) << c.bytes;
        EXPECT_TRUE(result.replaced) << c.bytes;
        // Whatever made the replacing conversion substitute must make the strict one fail, so the
        // two cannot disagree on what is convertible.
        const Cp932Result strict = Utf8ToCp932(c.utf8);
        EXPECT_FALSE(strict.bytes.has_value()) << c.bytes;
    }
    EXPECT_FALSE(Utf8ToCp932Replacing("表示", '?').replaced);
    EXPECT_EQ(Utf8ToCp932("a\xFF").unmappable, U'\uFFFD');
}

TEST(KeyNames, MatchIgnoringLetterCaseOfEveryScript) {
    struct Pair {
        const char* a;
        const char* b;
        bool equal;
    };
    // Only letter case is ignored: full and half width forms stay different, and the second byte
    // 0x5C of "表" must not match a lone backslash.
    const Pair pairs[] = {
        {"Yahoo", "yAHOO", true}, {"ＡＢＣ", "ａｂｃ", true}, {"ΑΒΓ", "αβγ", true},
        {"ЁЖЯ", "ёжя", true},     {"ПРС", "прс", true},       {"abc", "abd", false},
        {"abc", "abcd", false},   {"Ａ", "A", false},         {"ｱ", "ア", false},
        {"表示", "表示", true},   {"表", "\\", false},        {"", "", true},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(KeyNamesEqual(Cp932(p.a), Cp932(p.b)), p.equal) << p.a << " / " << p.b;
    }
}

TEST(KeyNames, EveryUpperCaseLetterOfCp932MatchesItsLowerCase) {
    const std::pair<char32_t, char32_t> ranges[] = {
        {U'A', U'Z'}, {U'Ａ', U'Ｚ'}, {U'Α', U'Ω'}, {U'А', U'Я'}};
    for (auto [first, last] : ranges) {
        for (char32_t upper = first; upper <= last; ++upper) {
            if (upper == 0x03A2) {
                continue; // no capital final sigma
            }
            const std::u32string both{upper, upper + 0x20}; // lower case is 0x20 on in all four
            std::string utf8;
            for (char32_t c : both) {
                if (c < 0x80) {
                    utf8 += static_cast<char>(c);
                } else if (c < 0x800) {
                    // Two-byte UTF-8: for U+0410 the upper bits give D0 and the low six give 90,
                    // and its lower case U+0430 becomes D0 B0. Full-width letters, from U+FF21 on,
                    // take the three-byte branch.
                    utf8 += static_cast<char>(0xC0 | (c >> 6));
                    utf8 += static_cast<char>(0x80 | (c & 0x3F));
                } else {
                    utf8 += static_cast<char>(0xE0 | (c >> 12));
                    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    utf8 += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            const std::string bytes = Cp932(utf8.c_str());
            // Both cases of a letter take equally many CP932 bytes, one for ASCII and two in the
            // other ranges, so the middle of the text is where the lower case starts.
            const std::size_t half = bytes.size() / 2;
            EXPECT_TRUE(KeyNamesEqual(bytes.substr(0, half), bytes.substr(half)))
                << "U+" << std::hex << static_cast<unsigned>(upper);
        }
    }
    // Ё is outside А..Я in Unicode but inside the CP932 capital row.
    EXPECT_TRUE(KeyNamesEqual(Cp932("Ё"), Cp932("ё")));
}

} // namespace
} // namespace pagebell
