#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagebell {

// One line of comma text, the record format of install files and info.pb. Texts are CP932
// bytes: a lead byte and the byte after it are one character, so a trailing byte never
// counts as a quote, a comma or a blank.

// Splits a line into its fields. Blanks and control characters (codes 1 to 32) before and
// after a field are skipped and, like a comma, end an unquoted field; a field in double
// quotes runs to its closing quote, with "" inside standing for one quote, and loses its
// quotes. Two commas in a row give an empty field, a comma at the end gives none. A zero
// byte ends the text.
std::vector<std::string> SplitCommaText(std::string_view text);

// Joins fields with commas. A field holding a blank, a control character, a quote or a comma
// is put in double quotes with its quotes doubled; an empty field is written as nothing.
std::string JoinCommaText(const std::vector<std::string>& fields);

} // namespace pagebell
