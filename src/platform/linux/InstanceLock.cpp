#include "platform/InstanceLock.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QString>

#include <cstdlib>

namespace pagebell {
namespace {

const QByteArray kShowRequest = "show\n";
const QByteArray kShownAnswer = "shown\n";

// The socket lives in the user's runtime folder (private to the user), named after the data
// folder: a socket path must stay short, and a portable data folder may be on a file system
// that cannot hold sockets.
QString SocketPath(const std::filesystem::path& folder) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(24);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const QString base =
        runtime && *runtime == '/' ? QString::fromLocal8Bit(runtime) : QDir::tempPath();
    return base + QStringLiteral("/pagebell-") + QString::fromLatin1(digest);
}

class FolderLock final : public InstanceLock {
public:
    FolderLock(const QString& lockPath, QString socketPath)
        : lock_(lockPath), socketPath_(std::move(socketPath)) {
        lock_.setStaleLockTime(0);
    }
    bool Acquire() { return lock_.tryLock(0) || (lock_.removeStaleLockFile() && lock_.tryLock(0)); }

    void Listen(std::function<void()> onShowRequest) override {
        onShowRequest_ = std::move(onShowRequest);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        // We hold the lock, so a socket left at the path belongs to a copy that is gone.
        QLocalServer::removeServer(socketPath_);
        QObject::connect(&server_, &QLocalServer::newConnection, [this] { Serve(); });
        server_.listen(socketPath_);
    }

private:
    void Serve() {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
                if (!client->canReadLine()) {
                    return;
                }
                if (client->readLine(64) == kShowRequest && onShowRequest_) {
                    onShowRequest_();
                }
                client->write(kShownAnswer);
                client->flush();
                client->disconnectFromServer();
            });
        }
    }

    QLockFile lock_;
    QString socketPath_;
    QLocalServer server_;
    std::function<void()> onShowRequest_;
};

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::filesystem::path& folder) {
    auto lock = std::make_unique<FolderLock>(
        QString::fromStdString((folder / ".pagebell.lock").string()), SocketPath(folder));
    if (!lock->Acquire()) {
        return nullptr;
    }
    return lock;
}

InstanceLock::HandOver InstanceLock::AskRunningCopyToShow(const std::filesystem::path& folder,
                                                          std::chrono::milliseconds timeout) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto left = [&] {
        return static_cast<int>(std::max<qint64>(0, timeout.count() - elapsed.elapsed()));
    };
    QLocalSocket socket;
    socket.connectToServer(SocketPath(folder));
    if (!socket.waitForConnected(left())) {
        return HandOver::kNoAnswer;
    }
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(left())) {
        return HandOver::kNoAnswer;
    }
    while (!socket.canReadLine()) {
        if (left() == 0 || !socket.waitForReadyRead(left())) {
            return HandOver::kNoAnswer;
        }
    }
    return socket.readLine(64) == kShownAnswer ? HandOver::kShown : HandOver::kNoAnswer;
}

} // namespace pagebell
