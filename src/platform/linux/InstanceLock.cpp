#include "platform/InstanceLock.h"

#include "platform/linux/LocalSocket.h"
#include "platform/linux/SocketFolder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QLockFile>
#include <QSocketNotifier>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace pagebell {
namespace {

constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kShownAnswer = "shown\n";
// Longer than either line: what a client says beyond this is not a request of ours.
constexpr std::size_t kLineLimit = 64;
constexpr std::chrono::milliseconds kConnectPause{20};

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
struct FileLock {
    UniqueFd fd;
    std::unique_ptr<QLockFile> fallback;
};

enum class Locked { kYes, kByAnotherCopy, kCannot };

int LockNow(int fd) {
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

// Opens the lock file, making it if need be. A folder that may not be written to can still
// hold the lock file of an earlier run, and a lock needs no right to write.
UniqueFd OpenLockFile(const std::filesystem::path& path, OsError& error) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (fd) {
        return fd;
    }
    error = OsError{errno};
    if (error.code != EROFS && error.code != EACCES && error.code != EPERM) {
        return {};
    }
    fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (!fd || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    error = OsError{};
    return fd;
}

Locked LockFileAt(const std::filesystem::path& path, FileLock& lock, OsError& error) {
    lock.fd = OpenLockFile(path, error);
    if (!lock.fd) {
        return Locked::kCannot;
    }
    const int refused = LockNow(lock.fd.Get());
    if (refused == 0) {
        return Locked::kYes;
    }
    if (refused == EWOULDBLOCK) {
        return Locked::kByAnotherCopy;
    }
    lock.fd = UniqueFd();
    lock.fallback = std::make_unique<QLockFile>(QString::fromStdString(path.string()));
    lock.fallback->setStaleLockTime(0);
    if (lock.fallback->tryLock(0) ||
        (lock.fallback->removeStaleLockFile() && lock.fallback->tryLock(0))) {
        return Locked::kYes;
    }
    if (lock.fallback->error() == QLockFile::LockFailedError) {
        return Locked::kByAnotherCopy;
    }
    error = OsError{lock.fallback->error() == QLockFile::PermissionError ? EACCES : refused};
    lock.fallback.reset();
    return Locked::kCannot;
}

class HeldLock final : public InstanceLock {
public:
    HeldLock(FileLock lock, std::string socketPath)
        : lock_(std::move(lock)), socketPath_(std::move(socketPath)) {}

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

    ~HeldLock() override {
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

    FileLock lock_;
    std::string socketPath_;
    UniqueFd listener_;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    std::map<int, Client> clients_;
    std::function<void()> onShowRequest_;
};

} // namespace

InstanceLock::Attempt InstanceLock::TryAcquire(const std::filesystem::path& folder) {
    std::string socketPath = SocketPath(folder);
    FileLock lock;
    OsError folderUnusable;
    switch (LockFileAt(folder / ".pagebell.lock", lock, folderUnusable)) {
    case Locked::kYes:
        return {std::make_unique<HeldLock>(std::move(lock), std::move(socketPath)), {}};
    case Locked::kByAnotherCopy:
        return {};
    case Locked::kCannot:
        break;
    }
    // No copy can lock a folder where the lock file cannot be made, so the copies that run on
    // it lock a file beside their socket instead. One that holds the folder's own lock, made
    // before the folder became read-only, is found listening.
    if (!socketPath.empty()) {
        OsError ignored; // without a lock of its own the copy still runs, as alone
        if (LockFileAt(socketPath + ".lock", lock, ignored) == Locked::kByAnotherCopy ||
            ConnectTo(socketPath, std::chrono::steady_clock::now())) {
            return {};
        }
    }
    return {std::make_unique<HeldLock>(std::move(lock), std::move(socketPath)), folderUnusable};
}

namespace {

// A copy that has just taken the lock listens a moment later, and a copy that has ended
// leaves a socket nobody answers at until the next one takes its place.
UniqueFd ConnectOnceListening(const std::string& path, Deadline deadline) {
    for (;;) {
        errno = 0;
        UniqueFd socket = ConnectTo(path, deadline);
        if (socket) {
            return socket;
        }
        const bool notListeningYet = errno == ENOENT || errno == ECONNREFUSED;
        const auto now = std::chrono::steady_clock::now();
        if (!notListeningYet || now >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kConnectPause, deadline - now));
    }
}

} // namespace

InstanceLock::HandOver InstanceLock::AskRunningCopyToShow(const std::filesystem::path& folder,
                                                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const UniqueFd socket = ConnectOnceListening(SocketPath(folder), deadline);
    if (!socket || !WriteAll(socket.Get(), kShowRequest, deadline)) {
        return HandOver::kNoAnswer;
    }
    const std::optional<std::string> answer = ReadLine(socket.Get(), kLineLimit, deadline);
    return answer && *answer == kShownAnswer ? HandOver::kShown : HandOver::kNoAnswer;
}

} // namespace pagebell
