#include "platform/InstanceLock.h"

#include "platform/win/HandOverClient.h"
#include "platform/win/HandOverServer.h"
#include "platform/win/NamedMutexLock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace pagebell {
namespace {

// The folder's named mutex, and the pipe on which later starts are answered.
class MutexInstanceLock final : public InstanceLock {
public:
    MutexInstanceLock(std::unique_ptr<NamedMutexLock> lock, std::filesystem::path folder)
        : lock_(std::move(lock)), folder_(std::move(folder)) {}

    // The server calls on its own thread; the request runs in the event loop.
    void Listen(std::function<void()> onShowRequest) override {
        server_ = HandOverServer::Listen(folder_, [onShowRequest = std::move(onShowRequest)] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), onShowRequest,
                                      Qt::QueuedConnection);
        });
    }

private:
    std::unique_ptr<NamedMutexLock> lock_;
    std::filesystem::path folder_;
    std::unique_ptr<HandOverServer> server_;
};

} // namespace

// The mutex is named after the folder and lives outside it, so a folder that cannot be
// written is held as any other.
InstanceLock::Attempt InstanceLock::TryAcquire(const std::filesystem::path& folder) {
    std::unique_ptr<NamedMutexLock> lock = NamedMutexLock::TryAcquire(folder);
    if (!lock) {
        return {};
    }
    return {std::make_unique<MutexInstanceLock>(std::move(lock), folder), {}};
}

InstanceLock::HandOver InstanceLock::AskRunningCopyToShow(const std::filesystem::path& folder,
                                                          std::chrono::milliseconds timeout) {
    return AskHolderToShow(folder, timeout) == HandOverAnswer::kShown ? HandOver::kShown
                                                                       : HandOver::kNoAnswer;
}

} // namespace pagebell
