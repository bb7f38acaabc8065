#pragma once

#include "platform/win/KernelHandle.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pagebell {

// Keeps a second copy of the program off a data folder with a named mutex (see
// InstanceNames.h). A mutex left owned by a copy that crashed is taken over. The lock is let
// go when the object goes; as Windows ties a mutex to the thread that owns it, it is to go on
// the thread that took it (elsewhere the mutex is left abandoned, which the next copy takes
// over as well).
class NamedMutexLock {
public:
    // Empty when another copy, in this process or another, holds the folder.
    static std::unique_ptr<NamedMutexLock> TryAcquire(const std::filesystem::path& folder);
    ~NamedMutexLock();
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;

    // The copy before ended without letting the folder go.
    bool TookOverAbandoned() const { return tookOverAbandoned_; }

private:
    NamedMutexLock(KernelHandle mutex, std::wstring name, bool tookOverAbandoned);

    KernelHandle mutex_;
    std::wstring name_;
    bool tookOverAbandoned_;
};

} // namespace pagebell
