#pragma once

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
    // Empty when another running copy holds the folder.
    static std::unique_ptr<InstanceLock> TryAcquire(const std::filesystem::path& folder);

    // Starts listening; `onShowRequest` runs, in the event loop, for each later start.
    virtual void Listen(std::function<void()> onShowRequest) = 0;

    enum class HandOver { kShown, kNoAnswer };
    // Asks the copy that holds the folder to show its editor and waits for its answer.
    static HandOver AskRunningCopyToShow(const std::filesystem::path& folder,
                                         std::chrono::milliseconds timeout);
};

} // namespace pagebell
