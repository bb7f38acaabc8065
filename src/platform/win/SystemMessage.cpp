/*
 * Turns an error code into UTF-8 text: Windows' message followed by the number, or a translated
 * fallback holding the number alone.
 */
#include "platform/win/SystemMessage.h"

#include "platform/win/WideText.h"
#include "store/Wording.h"

#include <cstdio>

namespace pagebell {

std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    // System messages usually end in a line break, which would otherwise split the text from the
    // number: code 5 ends in "(0x00000005)".
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
    if (text.empty()) {
        return Fill(translate("SystemMessage", "エラー %1"), {number});
    }
    return Utf8FromWide(text) + " (" + number + ")";
}

} // namespace pagebell
