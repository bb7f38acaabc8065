#pragma once

#include <string>
#include <string_view>

namespace pagebell {

// The address of an Internet shortcut (.url file): the value of "URL" in the section
// "[InternetShortcut]", read as an INI file is read: section and key names ignore letter case
// and blanks around them, the first match wins, and the value is taken whole apart from the
// blanks around it (commas, '=', ';' and quotes inside it stay) and up to a zero byte. Lines
// end at CR LF, CR or LF.
// Empty when there is none. A "URL" in "[InternetShortcut.W]" (UTF-7, which Windows writes
// for an address its ANSI code page cannot hold) comes first. A file that starts with a UTF-8
// byte-order mark, or whose bytes are well-formed UTF-8 beyond ASCII, is UTF-8: its
// non-ASCII bytes come back percent-encoded, which browsers read as the same address; any
// other file is taken as CP932 bytes, as stored.
std::string ReadInternetShortcutUrl(std::string_view fileText);

} // namespace pagebell
