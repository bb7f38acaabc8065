/*
 * Asks Windows' file associations for the program that opens web addresses. FindWebBrowser tries
 * the associations in order and takes the first that yields a program, either named directly or
 * cut out of its command line. QuotedDefaultBrowser wraps that answer in quotes.
 */
#include "platform/win/WinAssociations.h"

#include "platform/win/WideText.h"

#include <windows.h>

#include <shlwapi.h>

#include <cwctype>
#include <optional>

namespace pagebell {
namespace {

std::wstring AssociatedText(ASSOCSTR what, const wchar_t* association) {
    DWORD size = 0;
    const HRESULT measured =
        AssocQueryStringW(ASSOCF_NOTRUNCATE, what, association, nullptr, nullptr, &size);
    // With no buffer the call returns S_FALSE and the size in characters, terminator included.
    if ((measured != S_OK && measured != S_FALSE) || size == 0) {
        return {};
    }
    std::wstring text(size, L'\0');
    if (FAILED(
            AssocQueryStringW(ASSOCF_NOTRUNCATE, what, association, nullptr, text.data(), &size))) {
        return {};
    }
    // Cuts the terminator off: "abc" is measured as 4 and shrinks to 3 characters.
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    return text;
}

// The program of a command line: its first word, in quotes or up to the first blank.
std::wstring ProgramOfCommand(const std::wstring& command) {
    std::size_t start = 0;
    while (start < command.size() && std::iswspace(command[start])) {
        ++start;
    }
    if (start < command.size() && command[start] == L'"') {
        const std::size_t end = command.find(L'"', start + 1);
        // A quote that is never closed gives no program, and the search goes on to the next
        // association. A closed one keeps its blanks: "C:\a b\x.exe" -u gives C:\a b\x.exe.
        return end == std::wstring::npos ? std::wstring()
                                         : command.substr(start + 1, end - start - 1);
    }
    std::size_t end = start;
    while (end < command.size() && !std::iswspace(command[end])) {
        ++end;
    }
    return command.substr(start, end - start);
}

} // namespace

std::filesystem::path WinAssociations::FindWebBrowser() const {
    for (const wchar_t* association : {L"https", L"http", L".html"}) {
        std::wstring program = AssociatedText(ASSOCSTR_EXECUTABLE, association);
        if (program.empty()) {
            program = ProgramOfCommand(AssociatedText(ASSOCSTR_COMMAND, association));
        }
        if (!program.empty()) {
            return std::filesystem::path(program);
        }
    }
    return {};
}

// Unquoted in ShellLauncher.cpp takes such quotes off again.
std::string QuotedDefaultBrowser() {
    std::string quoted(1, '"');
    quoted += Utf8FromWide(WinAssociations().FindWebBrowser().wstring());
    quoted += '"';
    return quoted;
}

} // namespace pagebell
