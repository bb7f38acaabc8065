/*
 * Sorts Windows error codes into the store's own kinds and words them for messages. It also
 * supplies the codes for files the program itself turns down, so that these travel in an OsError
 * like any system failure.
 */
#include "store/OsError.h"

#include "store/win/WideText.h"

#include <string_view>

#include <windows.h>

namespace pagebell {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which not every set of Windows headers names.
constexpr DWORD kDiskQuotaExceeded = 1295;

} // namespace

// Codes without a case fall to kOther, among them the ERROR_INVALID_PARAMETER of
// WrongKindOfFileError; TooLargeFileError's code comes back as kTooLarge.
OsErrorKind KindOf(OsError error) {
    switch (static_cast<DWORD>(error.code)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return OsErrorKind::kNoSpace;
    case kDiskQuotaExceeded:
        return OsErrorKind::kQuotaReached;
    case ERROR_FILE_TOO_LARGE:
        return OsErrorKind::kTooLarge;
    case ERROR_ACCESS_DENIED:
        return OsErrorKind::kDenied;
    case ERROR_WRITE_PROTECT:
        return OsErrorKind::kReadOnly;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return OsErrorKind::kMissing;
    case ERROR_DIRECTORY:
        return OsErrorKind::kNotFolder;
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_CANT_RESOLVE_FILENAME:
        return OsErrorKind::kLink;
    default:
        return OsErrorKind::kOther;
    }
}

std::string SystemWording(OsError error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the call stores a pointer to its own buffer in `text`, hence the cast.
    // IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, static_cast<DWORD>(error.code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text) {
        return "Windows error " + std::to_string(static_cast<DWORD>(error.code));
    }
    std::wstring_view wording(text, length);
    // The system ends its sentences with a line break; the program's texts go on after them.
    while (!wording.empty() && (wording.back() == L'\n' || wording.back() == L'\r' ||
                                wording.back() == L' ' || wording.back() == L'.')) {
        // "Access is denied.\r\n" ends up as "Access is denied".
        wording.remove_suffix(1);
    }
    // `wording` points into the system's buffer, so the copy must be made before LocalFree.
    std::string utf8 = Utf8FromWide(wording);
    LocalFree(text);
    return utf8;
}

OsError WrongKindOfFileError() {
    return {ERROR_INVALID_PARAMETER};
}

OsError TooLargeFileError() {
    return {ERROR_FILE_TOO_LARGE};
}

} // namespace pagebell
