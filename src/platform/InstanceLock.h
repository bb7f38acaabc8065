#pragma once

#include "store/OsError.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace pagebell {

// Keeps a second copy of the program off the same data folder. The lock is released when
// the object goes away, and a lock left by a crashed copy is taken over. The copy that holds
// the lock listens for later starts, which hand over to it instead of running themselves.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;

    struct Attempt {
        // Empty when another running copy holds the folder.
        std::unique_ptr<InstanceLock> lock;
        // Why no lock can be made in the folder itself (it is read-only, say); the copy then
        // holds one in a private folder of the user's instead, where a later start finds it,
        // and runs on the entries it can read.
        OsError folderUnusable;
    };
    static Attempt TryAcquire(const std::filesystem::path& folder);

    // Starts listening; `onShowRequest` runs, in the event loop, for each later start.
    virtual void Listen(std::function<void()> onShowRequest) = 0;

    enum class HandOver { kShown, kNoAnswer };
    // Asks the copy that holds the folder to show its editor and waits for its answer. A copy
    // that has just taken the lock may not listen yet: it is asked again until `timeout`.
    static HandOver AskRunningCopyToShow(const std::filesystem::path& folder,
                                         std::chrono::milliseconds timeout);
};

} // namespace pagebell
