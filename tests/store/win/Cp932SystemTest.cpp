// The store's CP932 table against Windows' own code page 932: every byte pair and every
// character of the Basic Multilingual Plane.
#include "store/Cp932.h"
#include "store/Utf8Of.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace pagebell {
namespace {

using test::CodePoint;
using test::Hex;
using test::Utf8Of;

constexpr UINT kCp932 = 932;

// Single bytes are decoded without MB_ERR_INVALID_CHARS, as Windows decodes text: with it,
// Windows refuses the bytes it maps into the private use area (0xA0, 0xFD to 0xFF), and no
// single byte that leads no pair is undefined. Pairs are decoded with it, so that an undefined
// pair fails instead of becoming the default character.
std::string WindowsDecodes(const std::string& bytes) {
    const DWORD flags = bytes.size() == 1 ? 0 : MB_ERR_INVALID_CHARS;
    wchar_t wide[4];
    const int length =
        MultiByteToWideChar(kCp932, flags, bytes.data(), static_cast<int>(bytes.size()), wide, 4);
    const bool undefined =
        length != 1 || (bytes.size() == 1 && IsCp932LeadByte(static_cast<unsigned char>(bytes[0])));
    return undefined ? "\uFFFD" : Utf8Of(wide[0]);
}

std::optional<std::string> WindowsEncodes(char32_t c) {
    const wchar_t wide[1] = {static_cast<wchar_t>(c)};
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide, 1, bytes, 4, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    return std::string(bytes, static_cast<std::size_t>(length));
}

TEST(Cp932AgainstWindows, DecodesEveryByteAndPairAlike) {
    ASSERT_TRUE(IsValidCodePage(kCp932));
    std::vector<std::string> differing;
    for (unsigned first = 0; first < 256; ++first) {
        const bool lead = IsCp932LeadByte(static_cast<unsigned char>(first));
        EXPECT_EQ(IsDBCSLeadByteEx(kCp932, static_cast<BYTE>(first)) != FALSE, lead) << first;
        std::vector<std::string> sequences{std::string(1, static_cast<char>(first))};
        for (unsigned second = 0; lead && second < 256; ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
        for (const std::string& bytes : sequences) {
            if (Cp932ToUtf8(bytes) != WindowsDecodes(bytes)) {
                differing.push_back(Hex(bytes));
            }
        }
    }
    EXPECT_EQ(differing, std::vector<std::string>{});
}

// Where Windows refuses, the store keeps the best fits glibc stored on Linux.
TEST(Cp932AgainstWindows, EncodesEveryCharacterAlikeButTheKeptBestFits) {
    std::vector<std::string> differing;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::optional<std::string> ours = Utf8ToCp932(Utf8Of(c)).bytes;
        const std::optional<std::string> theirs = WindowsEncodes(c);
        if (ours != theirs) {
            differing.push_back(CodePoint(c) + " " + Hex(ours.value_or("")) + " " +
                                Hex(theirs.value_or("")));
        }
    }
    const std::vector<std::string> expected = {
        "U+00A2 8191 ", "U+00A3 8192 ", "U+00A5 5C ",   "U+00AC 81CA ", "U+2014 815C ",
        "U+2016 8161 ", "U+203E 7E ",   "U+2212 817C ", "U+301C 8160 ",
    };
    EXPECT_EQ(differing, expected);
}

} // namespace
} // namespace pagebell
