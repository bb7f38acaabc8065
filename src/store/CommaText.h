#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagebell {

// Splits one line of comma text into its fields. Blanks and control characters (codes 1 to
// 32) before and after a field are skipped and, like a comma, end an unquoted field; a field
// in double quotes runs to its closing quote, with "" inside standing for one quote, and
// loses its quotes. Two commas in a row give an empty field, a comma at the end gives none.
// A zero byte ends the text.
std::vector<std::string> SplitCommaText(std::string_view text);

} // namespace pagebell
