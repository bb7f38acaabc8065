// Stands in for a browser: writes the arguments it was started with, each in UTF-16 and ended
// by a NUL, and then a line feed that marks the record complete, to the file named by
// PAGEBELL_RECORD_TO.
#include <windows.h>

#include <shellapi.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t target[MAX_PATH * 4] = {};
    const DWORD length = GetEnvironmentVariableW(L"PAGEBELL_RECORD_TO", target, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4) {
        return 2;
    }
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) {
        return 3;
    }
    std::wstring record;
    for (int i = 1; i < count; ++i) {
        record += words[i];
        record += L'\0';
    }
    LocalFree(words);
    record += L'\n';

    const std::wstring part = std::wstring(target) + L".part";
    const HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 4;
    }
    DWORD written = 0;
    const auto bytes = static_cast<DWORD>(record.size() * sizeof(wchar_t));
    const bool complete =
        WriteFile(file, record.data(), bytes, &written, nullptr) && written == bytes;
    CloseHandle(file);
    if (!complete || !MoveFileExW(part.c_str(), target, MOVEFILE_REPLACE_EXISTING)) {
        return 5;
    }
    return 0;
}
