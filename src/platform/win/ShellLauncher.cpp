/*
 * Opens an address in a given browser or, without one, in the shell's default handler. Open
 * converts both inputs to UTF-16, refuses an address that reads as an option, and hands the rest
 * to ShellExecuteW. The number that comes back decides between success and a translated message
 * with the cause filled in.
 */
#include "platform/win/ShellLauncher.h"

#include "platform/win/ComApartment.h"
#include "platform/win/CommandLine.h"
#include "platform/win/SystemMessage.h"
#include "platform/win/WideText.h"
#include "store/Wording.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cwctype>

namespace pagebell {
namespace {

constexpr unsigned kCp932 = 932;
std::string NoBrowser() {
    return translate("ShellLauncher", "既定のブラウザが見つかりません。");
}

// The first call only measures, the second fills the string. Empty input returns early because
// MultiByteToWideChar treats a length of 0 as an error.
std::wstring WideFromCp932(const std::string& bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(kCp932, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kCp932, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::wstring Trimmed(std::wstring_view text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && std::iswspace(text[start])) {
        ++start;
    }
    while (end > start && std::iswspace(text[end - 1])) {
        --end;
    }
    return std::wstring(text.substr(start, end - start));
}

// Trimming comes first so that quotes followed by blanks are still found at the ends. One outer
// pair is removed, and blanks inside it stay. The size check keeps a lone quote from counting as
// both ends.
std::wstring Unquoted(const std::string& browserPath) {
    std::wstring path = Trimmed(WideFromUtf8(browserPath));
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') {
        path = path.substr(1, path.size() - 2);
    }
    return path;
}

// ShellExecuteW's own codes below 32; the others are Windows' error codes.
std::string ShellExecuteProblem(std::intptr_t code) {
    switch (code) {
    case 0:
        return translate("ShellLauncher", "メモリか資源が足りません。");
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return translate("ShellLauncher", "開くプログラムが関連付けられていません。");
    case SE_ERR_SHARE:
        return translate("ShellLauncher", "共有違反が起きました。");
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return translate("ShellLauncher", "DDE での受け渡しに失敗しました。");
    case SE_ERR_DLLNOTFOUND:
        return translate("ShellLauncher", "必要な DLL が見つかりません。");
    default:
        return SystemMessage(static_cast<DWORD>(code));
    }
}

LaunchResult NotStarted(const std::string& detail) {
    return {false, Fill(translate("ShellLauncher", "ブラウザを起動できません。\n%1"), {detail})};
}

} // namespace

LaunchResult ShellLauncher::Open(const std::string& browserPath, const std::string& url) {
    // The inputs differ in encoding: the address is CP932, the browser path UTF-8.
    const std::wstring address = WideFromCp932(url);
    // Some browsers trim blanks from their arguments before they look for options.
    if (Trimmed(address).starts_with(L'-')) {
        return {false,
                Fill(translate(
                         "ShellLauncher",
                         "「-」で始まるURLはブラウザへの指示として読まれるため、開きません。\n%1"),
                     {Utf8FromWide(address)})};
    }
    const std::wstring browser = Unquoted(browserPath);
    // Either one alone is enough: a browser without an address starts with no arguments.
    if (browser.empty() && address.empty()) {
        return {false, NoBrowser()};
    }
    const std::wstring arguments = address.empty() ? std::wstring() : QuotedArgument(address);

    // Has to live across the ShellExecuteW call, which may hand the work to shell extensions that
    // need COM.
    ComApartment com;
    const HINSTANCE started =
        browser.empty()
            ? ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)
            : ShellExecuteW(nullptr, L"open", browser.c_str(),
                            arguments.empty() ? nullptr : arguments.c_str(), nullptr,
                            SW_SHOWNORMAL);
    // The HINSTANCE is no real handle here, only a number: above 32 means success, so 31
    // (SE_ERR_NOASSOC) is a failure.
    const auto code = reinterpret_cast<std::intptr_t>(started);
    if (code > 32) {
        return {true, {}};
    }
    if (browser.empty()) {
        // With no browser given, a missing association means that nothing handles the address, so
        // the message speaks of the default browser.
        if (code == SE_ERR_NOASSOC) {
            return {false, NoBrowser()};
        }
        return NotStarted(Utf8FromWide(address) + ": " + ShellExecuteProblem(code));
    }
    return NotStarted(Utf8FromWide(browser) + ": " + ShellExecuteProblem(code));
}

} // namespace pagebell
