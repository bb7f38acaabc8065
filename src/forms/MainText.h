#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace pagebell {

// A whole number as the user typed it: blanks around it, an optional sign, decimal digits.
// `fallback` when the text is anything else or does not fit in 32 bits.
std::int32_t ReadInt(const QString& text, std::int32_t fallback);

// Decimal digits alone (blanks around them allowed); empty for anything else.
std::optional<int> ReadDigits(const QString& text);

// True when the text is a whole number that ReadInt would read (blanks around it, an optional
// plus sign, decimal digits) and is greater than `limit`, however many digits it has.
bool ExceedsLimit(const QString& text, std::int64_t limit);

// The address as stored CP932 bytes, without the blanks around it (spaces, tabs and
// full-width spaces alike). A character that CP932 cannot hold is written as its
// UTF-8 bytes in percent-encoding, which browsers read as the same address.
std::string UrlToCp932(const QString& url);

} // namespace pagebell
