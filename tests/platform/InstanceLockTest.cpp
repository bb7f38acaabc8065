#include "platform/InstanceLock.h"
#include "platform/linux/LocalSocket.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace pagebell {
namespace {

using std::chrono::milliseconds;
using HandOver = InstanceLock::HandOver;

// Each test has its own data folder and runtime folder, so copies of the suite cannot meet.
class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.isValid() && runtime_.isValid());
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", oldRuntime_); }

    std::filesystem::path Folder() const { return data_.path().toStdString(); }
    std::string SocketPath() const {
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(Folder().string()),
                                     QCryptographicHash::Sha256)
                .toHex()
                .left(24);
        return runtime_.path().toStdString() + "/pagebell-" + digest.toStdString();
    }

    // Asks from another thread, as a later start would from its own process, while this
    // thread runs the event loop that serves the request.
    HandOver AskWhileServing(milliseconds timeout = milliseconds(5000)) {
        std::future<HandOver> answer = std::async(std::launch::async, [this, timeout] {
            return InstanceLock::AskRunningCopyToShow(Folder(), timeout);
        });
        while (answer.wait_for(milliseconds(1)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        return answer.get();
    }

    // Connects as a client that speaks its own words; returns what it was answered.
    std::string SayWhileServing(const std::string& words) {
        std::future<std::string> answer = std::async(std::launch::async, [this, words] {
            const Deadline deadline = std::chrono::steady_clock::now() + milliseconds(5000);
            UniqueFd socket = ConnectTo(SocketPath(), deadline);
            if (!socket) {
                return std::string("<no connection>");
            }
            WriteAll(socket.Get(), words, deadline);
            ::shutdown(socket.Get(), SHUT_WR);
            return ReadLine(socket.Get(), 64, deadline).value_or("<no answer>");
        });
        while (answer.wait_for(milliseconds(1)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        return answer.get();
    }

    QTemporaryDir data_;
    QTemporaryDir runtime_;
    QByteArray oldRuntime_;
};

TEST_F(InstanceLockTest, OneCopyHoldsTheFolderUntilItEnds) {
    auto first = InstanceLock::TryAcquire(Folder());
    ASSERT_TRUE(first);
    EXPECT_FALSE(InstanceLock::TryAcquire(Folder()));
    first.reset();
    EXPECT_TRUE(InstanceLock::TryAcquire(Folder()));
}

TEST_F(InstanceLockTest, LockFileOfACopyThatEndedDoesNotKeepTheNextOut) {
    // As a copy that was killed leaves it, naming a process that is gone.
    std::FILE* left = std::fopen((Folder() / ".pagebell.lock").c_str(), "w");
    ASSERT_TRUE(left);
    std::fputs("999999\npagebell\nnowhere\n", left);
    std::fclose(left);
    auto lock = InstanceLock::TryAcquire(Folder());
    EXPECT_TRUE(lock);
    EXPECT_FALSE(InstanceLock::TryAcquire(Folder()));
}

TEST_F(InstanceLockTest, LaterStartIsAnsweredAndTheEditorAskedFor) {
    auto lock = InstanceLock::TryAcquire(Folder());
    ASSERT_TRUE(lock);
    int requests = 0;
    lock->Listen([&requests] { ++requests; });

    EXPECT_EQ(AskWhileServing(), HandOver::kShown);
    EXPECT_EQ(AskWhileServing(), HandOver::kShown);
    EXPECT_EQ(requests, 2);

    struct stat status {};
    ASSERT_EQ(::lstat(SocketPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    lock.reset();
    EXPECT_NE(::lstat(SocketPath().c_str(), &status), 0) << "the socket outlived its copy";
}

TEST_F(InstanceLockTest, OtherWordsAndSilentClientsOpenNothing) {
    auto lock = InstanceLock::TryAcquire(Folder());
    ASSERT_TRUE(lock);
    int requests = 0;
    lock->Listen([&requests] { ++requests; });

    EXPECT_EQ(SayWhileServing("open /etc/passwd\n"), "shown\n");
    EXPECT_EQ(SayWhileServing(""), "<no answer>");
    EXPECT_EQ(SayWhileServing(std::string(500, 's')), "<no answer>");
    EXPECT_EQ(requests, 0);
    // Still serving after all that.
    EXPECT_EQ(AskWhileServing(), HandOver::kShown);
    EXPECT_EQ(requests, 1);
}

TEST_F(InstanceLockTest, NoCopyOrACopyThatDoesNotServeIsNoAnswer) {
    EXPECT_EQ(InstanceLock::AskRunningCopyToShow(Folder(), milliseconds(2000)),
              HandOver::kNoAnswer);

    auto lock = InstanceLock::TryAcquire(Folder());
    ASSERT_TRUE(lock);
    lock->Listen([] { ADD_FAILURE() << "served without an event loop"; });
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(InstanceLock::AskRunningCopyToShow(Folder(), milliseconds(300)), HandOver::kNoAnswer);
    EXPECT_GE(waited.elapsed(), 250);
}

TEST_F(InstanceLockTest, SocketLeftByACrashedCopyIsReplaced) {
    {
        UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
        ASSERT_EQ(::bind(stale.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    auto lock = InstanceLock::TryAcquire(Folder());
    ASSERT_TRUE(lock);
    int requests = 0;
    lock->Listen([&requests] { ++requests; });
    EXPECT_EQ(AskWhileServing(), HandOver::kShown);
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace pagebell
