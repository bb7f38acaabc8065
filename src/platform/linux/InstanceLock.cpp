#include "platform/InstanceLock.h"

#include "platform/linux/LocalSocket.h"
#include "platform/linux/SocketFolder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QLockFile>
#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <map>

#include <fcntl.h>
#include <sys/file.h>

namespace pagebell {
namespace {

constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kShownAnswer = "shown\n";
// Longer than either line: what a client says beyond this is not a request of ours.
constexpr std::size_t kLineLimit = 64;

// The socket lives in a folder private to the user (see SocketFolder), named after the data
// folder: a socket path must stay short, and a portable data folder may be on a file system
// that cannot hold sockets. Empty when there is no private folder for it.
std::string SocketPath(const std::filesystem::path& folder) {
    const std::optional<std::string> base = SocketFolder();
    if (!base) {
        return {};
    }
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(24);
    return *base + "/pagebell-" + digest.toStdString();
}

// One later start, from connecting until its line is answered or it hangs up.
struct Client {
    UniqueFd fd;
    std::unique_ptr<QSocketNotifier> notifier;
    std::string line;
};

// The kernel lets the lock go when its holder ends, however it ends, so no lock is ever left
// behind. The file stays: removing it while a later start has it open would let two copies
// lock two different files. Where the file system has no such locks, a lock file naming its
// holder stands in, as copies before this one took.
class FolderLock final : public InstanceLock {
public:
    FolderLock(const std::filesystem::path& lockPath, std::string socketPath)
        : lockPath_(lockPath), socketPath_(std::move(socketPath)) {}

    bool Acquire() {
        lockFd_ = UniqueFd(::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (lockFd_) {
            int locked;
            do {
                locked = ::flock(lockFd_.Get(), LOCK_EX | LOCK_NB);
            } while (locked != 0 && errno == EINTR);
            if (locked == 0) {
                return true;
            }
            if (errno == EWOULDBLOCK) {
                return false;
            }
            lockFd_ = UniqueFd();
        }
        fallback_ = std::make_unique<QLockFile>(QString::fromStdString(lockPath_.string()));
        fallback_->setStaleLockTime(0);
        return fallback_->tryLock(0) || (fallback_->removeStaleLockFile() && fallback_->tryLock(0));
    }

    void Listen(std::function<void()> onShowRequest) override {
        onShowRequest_ = std::move(onShowRequest);
        // We hold the lock, so a socket left at the path belongs to a copy that is gone.
        listener_ = socketPath_.empty() ? UniqueFd() : ListenPrivately(socketPath_);
        if (!listener_) {
            qWarning("later starts cannot reach this copy: no private folder for its socket");
            return;
        }
        listenNotifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
        QObject::connect(listenNotifier_.get(), &QSocketNotifier::activated,
                         [this] { AcceptAll(); });
    }

    ~FolderLock() override {
        clients_.clear();
        listenNotifier_.reset();
        if (listener_) {
            RemoveSocketFile(socketPath_);
        }
    }

private:
    void AcceptAll() {
        while (UniqueFd fd = AcceptSameUser(listener_.Get())) {
            const int key = fd.Get();
            Client& client = clients_[key];
            client.fd = std::move(fd);
            client.notifier = std::make_unique<QSocketNotifier>(key, QSocketNotifier::Read);
            QObject::connect(client.notifier.get(), &QSocketNotifier::activated,
                             [this, key] { Serve(key); });
        }
    }

    void Serve(int key) {
        const auto found = clients_.find(key);
        if (found == clients_.end()) {
            return;
        }
        Client& client = found->second;
        const ReadResult read = ReadAvailable(client.fd.Get(), client.line, kLineLimit);
        const std::size_t end = client.line.find('\n');
        if (end == std::string::npos) {
            if (read == ReadResult::kMore) {
                return;
            }
            clients_.erase(found);
            return;
        }
        const bool asksToShow = client.line.compare(0, end + 1, kShowRequest) == 0;
        // Answered before the editor opens: the later start is waiting for it, and a box the
        // editor may raise must not keep it waiting.
        WriteAll(client.fd.Get(), kShownAnswer, std::chrono::steady_clock::now());
        clients_.erase(found);
        if (asksToShow && onShowRequest_) {
            onShowRequest_();
        }
    }

    std::filesystem::path lockPath_;
    UniqueFd lockFd_;
    std::unique_ptr<QLockFile> fallback_;
    std::string socketPath_;
    UniqueFd listener_;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    std::map<int, Client> clients_;
    std::function<void()> onShowRequest_;
};

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::filesystem::path& folder) {
    auto lock = std::make_unique<FolderLock>(folder / ".pagebell.lock", SocketPath(folder));
    if (!lock->Acquire()) {
        return nullptr;
    }
    return lock;
}

InstanceLock::HandOver InstanceLock::AskRunningCopyToShow(const std::filesystem::path& folder,
                                                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const UniqueFd socket = ConnectTo(SocketPath(folder), deadline);
    if (!socket || !WriteAll(socket.Get(), kShowRequest, deadline)) {
        return HandOver::kNoAnswer;
    }
    const std::optional<std::string> answer = ReadLine(socket.Get(), kLineLimit, deadline);
    return answer && *answer == kShownAnswer ? HandOver::kShown : HandOver::kNoAnswer;
}

} // namespace pagebell
