#include "platform/win/NamedMutexLock.h"

#include "platform/win/InstanceNames.h"

#include <mutex>
#include <set>

namespace pagebell {
namespace {

// A thread that owns a mutex gets it again at once, so names held in this process are kept
// here as well: a second lock on the same folder from the same thread must fail too.
std::mutex heldGuard;
std::set<std::wstring> heldHere;

bool MarkHeldHere(const std::wstring& name) {
    const std::lock_guard<std::mutex> guard(heldGuard);
    return heldHere.insert(name).second;
}

void UnmarkHeldHere(const std::wstring& name) {
    const std::lock_guard<std::mutex> guard(heldGuard);
    heldHere.erase(name);
}

} // namespace

std::unique_ptr<NamedMutexLock> NamedMutexLock::TryAcquire(const std::filesystem::path& folder) {
    const std::wstring name = LockMutexName(folder);
    if (name.empty()) {
        return nullptr;
    }
    // Whether the mutex existed says little: a later start may hold it open for a moment
    // without owning it. Owning it is what counts.
    KernelHandle mutex(::CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!mutex) {
        return nullptr; // made by somebody who does not let us open it
    }
    const DWORD waited = ::WaitForSingleObject(mutex.Get(), 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        return nullptr;
    }
    if (!MarkHeldHere(name)) {
        ::ReleaseMutex(mutex.Get());
        return nullptr;
    }
    return std::unique_ptr<NamedMutexLock>(
        new NamedMutexLock(std::move(mutex), name, waited == WAIT_ABANDONED));
}

NamedMutexLock::NamedMutexLock(KernelHandle mutex, std::wstring name, bool tookOverAbandoned)
    : mutex_(std::move(mutex)), name_(std::move(name)), tookOverAbandoned_(tookOverAbandoned) {}

NamedMutexLock::~NamedMutexLock() {
    ::ReleaseMutex(mutex_.Get());
    UnmarkHeldHere(name_);
}

} // namespace pagebell
