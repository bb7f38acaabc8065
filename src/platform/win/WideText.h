#pragma once

#include <string>
#include <string_view>

namespace pagebell {

// UTF-8, as the program keeps its texts, and UTF-16, as Windows' wide calls take them.
// Bytes that are no UTF-8 become U+FFFD; so do lone surrogates the other way.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

} // namespace pagebell
