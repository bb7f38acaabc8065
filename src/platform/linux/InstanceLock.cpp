#include "platform/InstanceLock.h"

#include <QLockFile>
#include <QString>

namespace pagebell {
namespace {

class FolderLock final : public InstanceLock {
public:
    explicit FolderLock(const QString& path) : lock_(path) { lock_.setStaleLockTime(0); }
    bool Acquire() { return lock_.tryLock(0) || (lock_.removeStaleLockFile() && lock_.tryLock(0)); }

private:
    QLockFile lock_;
};

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::filesystem::path& folder) {
    auto lock =
        std::make_unique<FolderLock>(QString::fromStdString((folder / ".pagebell.lock").string()));
    if (!lock->Acquire()) {
        return nullptr;
    }
    return lock;
}

} // namespace pagebell
