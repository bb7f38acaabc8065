#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagebell {

// `argument` in double quotes by the rules of CommandLineToArgvW and the C runtime, so that a
// program reads it back as exactly one argument: quotes escaped with a backslash, and the
// backslashes before a quote or the closing quote doubled.
std::wstring QuotedArgument(std::wstring_view argument);

// The one argument that `arguments` holds by those rules; empty when it holds none or several.
std::optional<std::wstring> SingleArgument(std::wstring_view arguments);

} // namespace pagebell
