#pragma once

#include <string_view>

namespace pagebell {

// Key names match ignoring letter case, as a Japanese Windows user expects: ASCII letters,
// full-width Latin letters, Greek and Cyrillic letters each match their other case.
// Both arguments are CP932 bytes.
bool KeyNamesEqual(std::string_view a, std::string_view b);

} // namespace pagebell
