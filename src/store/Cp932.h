#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagebell {

// Stored texts are CP932 (Windows Japanese) bytes. These convert at the edges only, by one
// table on every system (Windows' code page 932), so that url.dat means the same everywhere.

// Bytes that CP932 does not define become U+FFFD; nothing is dropped silently.
std::string Cp932ToUtf8(std::string_view cp932);

struct Cp932Result {
    std::optional<std::string> bytes; // empty when a character cannot be stored
    char32_t unmappable = 0;          // the first character that CP932 cannot hold
};

Cp932Result Utf8ToCp932(std::string_view utf8);

struct Cp932Replaced {
    std::string bytes;
    bool replaced = false; // some character became the replacement
};

// Every character that CP932 cannot hold, and every byte that is no UTF-8, becomes
// `replacement`.
Cp932Replaced Utf8ToCp932Replacing(std::string_view utf8, char replacement);

// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8Text(std::string_view bytes);

// UTF-7 (as Windows writes addresses outside its ANSI code page) as UTF-8; empty when the
// bytes are no UTF-7.
std::optional<std::string> Utf7ToUtf8(std::string_view utf7);

// True when the byte starts a two-byte CP932 character.
inline bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace pagebell
