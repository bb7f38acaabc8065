// The CP932 table, alike on every system: where glibc's converter, Windows' and Python's
// codec disagreed, the store does as written here.
#include "store/Cp932.h"
#include "store/Utf8Of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagebell {
namespace {

using test::Utf8Of;

// Characters stored although no bytes read back as them: the look-alikes glibc's converter
// stored on Linux.
const char32_t kKeptBestFits[] = {U'¢', U'£', U'¥', U'¬', U'—', U'‖', U'‾', U'−', U'〜'};

TEST(Cp932Table, StoresEachCharacterAsWindowsDoesAndKeepsLinuxBestFits) {
    struct Case {
        const char* text;
        const char* bytes;
        const char* readBack;
    };
    const Case cases[] = {
        // Single bytes Windows defines and glibc does not.
        {"\u0080", "\x80", "\u0080"},
        {"\uF8F0", "\xA0", "\uF8F0"},
        {"\uF8F1", "\xFD", "\uF8F1"},
        {"\uF8F2", "\xFE", "\uF8F2"},
        {"\uF8F3", "\xFF", "\uF8F3"},
        // Windows refuses these; glibc stored them as the look-alike.
        {"〜", "\x81\x60", "～"},
        {"‖", "\x81\x61", "∥"},
        {"−", "\x81\x7C", "－"},
        {"—", "\x81\x5C", "―"},
        {"¢", "\x81\x91", "￠"},
        {"£", "\x81\x92", "￡"},
        {"¬", "\x81\xCA", "￢"},
        {"¥", "\\", "\\"},
        {"‾", "~", "~"},
        // Characters more than one pair stands for: JIS before NEC row 13 before the IBM
        // extensions, which go before their NEC-selected copies (Python's codec prefers those).
        {"≒", "\x81\xE0", "≒"},
        {"∵", "\x81\xE6", "∵"},
        {"￢", "\x81\xCA", "￢"},
        {"Ⅰ", "\x87\x54", "Ⅰ"},
        {"№", "\x87\x82", "№"},
        {"㈱", "\x87\x8A", "㈱"},
        {"ⅰ", "\xFA\x40", "ⅰ"},
        {"￤", "\xFA\x55", "￤"},
        {"＂", "\xFA\x57", "＂"},
        {"纊", "\xFA\x5C", "纊"},
        {"﨑", "\xFA\xB1", "﨑"},
        {"\uFA2D", "\xFC\x49", "\uFA2D"}, // 鶴 as a compatibility ideograph
        // The user-defined area, first and last.
        {"\uE000", "\xF0\x40", "\uE000"},
        {"\uE757", "\xF9\xFC", "\uE757"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8ToCp932(c.text).bytes, std::string(c.bytes));
        EXPECT_EQ(Utf8ToCp932Replacing(c.text, '?').bytes, c.bytes);
        EXPECT_EQ(Cp932ToUtf8(c.bytes), c.readBack);
    }
}

TEST(Cp932Table, ReadsEveryPairOfACharacterAndNothingForUndefinedPairs) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"\x87\x90", "≒"},      {"\x87\x9A", "∵"},      {"\xFA\x5B", "∵"},
        {"\xEE\xF9", "￢"},     {"\xFA\x54", "￢"},     {"\xFA\x4A", "Ⅰ"},
        {"\xEE\xEF", "ⅰ"},      {"\xED\x40", "纊"},     {"\x81\x45", "・"},
        {"\x81\x7F", "\uFFFD"}, {"\x81\xFC", "◯"},      {"\x81\xAD", "\uFFFD"},
        {"\x85\x40", "\uFFFD"}, {"\xEB\x40", "\uFFFD"}, {"\xFC\x4C", "\uFFFD"},
        {"a\x81", "a\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.bytes), c.text) << c.text;
    }
}

TEST(Cp932Table, RefusesTheBestFitsOnlyWindowsMakes) {
    // Without WC_NO_BEST_FIT_CHARS Windows writes these as 'e', '|', 'c' and ヴ.
    for (const char32_t c : {U'é', U'¦', U'©', U'ゔ'}) {
        const Cp932Result result = Utf8ToCp932(Utf8Of(c));
        EXPECT_FALSE(result.bytes.has_value()) << Utf8Of(c);
        EXPECT_EQ(result.unmappable, c);
    }
}

TEST(Cp932Table, EveryCharacterItReadsIsStoredAsBytesThatReadBackAsIt) {
    std::vector<std::string> sequences;
    for (unsigned first = 0; first < 256; ++first) {
        sequences.emplace_back(1, static_cast<char>(first));
        for (unsigned second = 0;
             IsCp932LeadByte(static_cast<unsigned char>(first)) && second < 256; ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    int characters = 0;
    for (const std::string& bytes : sequences) {
        const std::string text = Cp932ToUtf8(bytes);
        if (text == "\uFFFD") {
            continue;
        }
        ++characters;
        const std::optional<std::string> stored = Utf8ToCp932(text).bytes;
        ASSERT_TRUE(stored.has_value()) << testing::PrintToString(bytes);
        EXPECT_EQ(Cp932ToUtf8(*stored), text) << testing::PrintToString(bytes);
    }
    EXPECT_EQ(characters, 196 + 9604); // single bytes, pairs
}

TEST(Cp932Table, OnlyTheKeptBestFitsReadBackAsAnotherCharacter) {
    std::vector<char32_t> otherwise;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::optional<std::string> stored = Utf8ToCp932(Utf8Of(c)).bytes;
        if (stored && Cp932ToUtf8(*stored) != Utf8Of(c)) {
            otherwise.push_back(c);
        }
    }
    EXPECT_EQ(otherwise, std::vector<char32_t>(std::begin(kKeptBestFits), std::end(kKeptBestFits)));
}

} // namespace
} // namespace pagebell
