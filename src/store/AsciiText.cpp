/*
 * Trims, compares, searches and percent-encodes text byte by byte, without locale or multi-byte
 * decoding. Comparison and search fold both sides through AsciiLower, so bytes from 0x80 up match
 * only themselves. PercentEncoded leaves the choice of bytes to the predicate it is given, and the
 * Keep functions at the end are the ready-made choices.
 */
#include "store/AsciiText.h"

#include <algorithm>

namespace pagebell {

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        // Text made up of blanks gives an empty view at its own end, still pointing into the
        // caller's bytes.
        return text.substr(text.size());
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void AsciiLowerInPlace(std::string& text, std::size_t count) {
    // A count past the end is cut to the text's length, so it lowers the whole text.
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(count, text.size()));
    std::transform(text.begin(), end, text.begin(), AsciiLower);
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so a mere prefix is not equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::size_t FindIgnoringAsciiCase(std::string_view text, std::string_view fragment) {
    const auto at = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                                [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
    // An empty fragment is found at 0 even in empty text, where begin and end coincide.
    return at == text.end() && !fragment.empty() ? std::string_view::npos
                                                 : static_cast<std::size_t>(at - text.begin());
}

std::string PercentEncoded(std::string_view text, KeepByte keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            encoded.push_back(c);
        } else {
            // Byte 0xE3 gives 14 and 3, so "%E3"; the unsigned cast above keeps the index from
            // going negative.
            encoded += {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
        }
    }
    return encoded;
}

bool KeepAscii(unsigned char byte) {
    return byte < 0x80;
}

bool KeepNoByte(unsigned char) {
    return false;
}

bool KeepPathByte(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') ||
           std::string_view("/-._~").find(char(byte)) != std::string_view::npos;
}

} // namespace pagebell
