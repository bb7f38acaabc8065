#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagebell {

// Install files (*.sch): CP932 text, one candidate entry a line in comma text with six
// fields: key name, URL, kind, given date-time, delete flag, description.

inline constexpr std::size_t kInstallFieldCount = 6;

// Lines end at CR LF, a lone CR or a lone LF; a zero byte ends the text; a final line break
// adds no empty line.
std::vector<std::string> SplitInstallLines(std::string_view text);

// Every line followed by CR LF.
std::string JoinInstallLines(const std::vector<std::string>& lines);

// The line the favourites harvest writes: no kind, no date, delete flag 0, no description. An
// address that ends in a CP932 lead byte with no second byte (a damaged shortcut) gets that
// byte percent-encoded, as a browser sends a raw byte, so that it cannot run into the next field.
std::string HarvestedLine(const std::string& keyName, const std::string& url);

} // namespace pagebell
