#pragma once

#include <string>
#include <string_view>

namespace pagebell {

// info.pb, the information file beside the program, names the event page in the second field
// of its first line, a line of comma text. That field, or empty when there is none.
std::string ReadInfoFileAddress(std::string_view fileText);

} // namespace pagebell
