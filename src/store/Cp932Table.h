#pragma once

#include <cstdint>
#include <span>

namespace pagebell::cp932 {

// Code page 932 as Windows decodes it (Cp932Table.cpp, generated from Windows' own
// conversions).

inline constexpr char16_t kUndefined = 0xFFFD;
inline constexpr unsigned kFirstTrailByte = 0x40;
inline constexpr unsigned kLastTrailByte = 0xFC;
inline constexpr unsigned kTrailBytes = kLastTrailByte - kFirstTrailByte + 1;

// The character of each byte on its own; kUndefined for the lead bytes.
extern const char16_t kSingleByteCharacters[256];

// Per lead byte, the characters of its pairs with the trail bytes kFirstTrailByte to
// kLastTrailByte (kUndefined where it defines none); null for a byte that leads no pair.
extern const char16_t* const kPairCharacters[256];

// A character that more than one pair decodes to, with the pair Windows writes for it: the
// NEC and IBM extensions hold some characters twice or three times.
struct PreferredPair {
    char16_t character;
    std::uint16_t pair; // lead byte << 8 | trail byte
};
extern const std::span<const PreferredPair> kPreferredPairs;

} // namespace pagebell::cp932
