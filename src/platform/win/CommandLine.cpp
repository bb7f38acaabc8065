/*
 * Writes one argument for a Windows command line and reads one back, so that text without a null
 * character survives the round trip.
 */
#include "platform/win/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

namespace pagebell {

std::wstring QuotedArgument(std::wstring_view argument) {
    std::wstring quoted(1, L'"');
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // One backslash before a quote becomes three: two that read back as one, and one that
            // escapes the quote.
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::optional<std::wstring> SingleArgument(std::wstring_view arguments) {
    // The first word of a command line follows rules of its own: a stand-in takes its place.
    const std::wstring line = L"x " + std::wstring(arguments);
    int count = 0;
    wchar_t** words = CommandLineToArgvW(line.c_str(), &count);
    if (!words) {
        return std::nullopt;
    }
    std::optional<std::wstring> single;
    if (count == 2) {
        single = words[1];
    }
    LocalFree(words);
    return single;
}

} // namespace pagebell
