// Holds the lock of a data folder for the lock tests, as a running copy would, until it is
// killed or the test program ends. Arguments: the handle of an event to set once the lock is
// held, the handle of the test program's process, and the folder.
#include "platform/win/NamedMutexLock.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cwchar>

namespace {

HANDLE HandleFromText(const wchar_t* text) {
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(text, nullptr, 10)));
}

} // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments || count != 4) {
        return 2;
    }
    const HANDLE held = HandleFromText(arguments[1]);
    const HANDLE testProgram = HandleFromText(arguments[2]);
    const auto lock = pagebell::NamedMutexLock::TryAcquire(arguments[3]);
    if (!lock) {
        return 3;
    }
    ::SetEvent(held);
    ::WaitForSingleObject(testProgram, INFINITE);
    return 0;
}
