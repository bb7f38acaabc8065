#pragma once

#include <filesystem>
#include <memory>

namespace pagebell {

// Keeps a second copy of the program off the same data folder. The lock is released when
// the object goes away, and a lock left by a crashed copy is taken over.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Empty when another running copy holds the folder.
    static std::unique_ptr<InstanceLock> TryAcquire(const std::filesystem::path& folder);
};

} // namespace pagebell
