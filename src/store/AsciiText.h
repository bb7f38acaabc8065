#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Byte-wise text helpers that only know ASCII; every other byte passes through unchanged.
namespace pagebell {

// Space and every control character but the zero byte (1..32): what an install file's number
// fields may be padded with.
inline constexpr std::string_view kSpaceAndControls =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"
    "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x20";
inline constexpr std::string_view kSpaceAndTab = " \t";

// `text` without the bytes of `blanks` at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks);

char AsciiLower(char c);
char AsciiUpper(char c);
void AsciiLowerInPlace(std::string& text, std::size_t count);
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);
// Where `fragment` first occurs in `text`, letter case aside; npos when nowhere.
std::size_t FindIgnoringAsciiCase(std::string_view text, std::string_view fragment);

// `text` with every byte that `keep` refuses written as %XX (upper-case hex).
using KeepByte = bool (*)(unsigned char);
std::string PercentEncoded(std::string_view text, KeepByte keep);
bool KeepAscii(unsigned char byte);
bool KeepNoByte(unsigned char byte);
// Letters, digits and "-._~" (unreserved in an address) and "/".
bool KeepPathByte(unsigned char byte);

} // namespace pagebell
