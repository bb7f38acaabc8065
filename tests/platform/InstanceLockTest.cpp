#include "platform/InstanceLock.h"
#include "platform/linux/LocalSocket.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pagebell {
namespace {

using std::chrono::milliseconds;
using HandOver = InstanceLock::HandOver;

// Each test has its own data folder and runtime folder, so copies of the suite cannot meet.
class InstanceLockTest : public testing::Test {
protected:
    // The variables have to be in place before a test first uses InstanceLock, since they decide
    // where the socket goes.
    void SetUp() override {
        ASSERT_TRUE(data_.isValid() && runtime_.isValid());
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", oldRuntime_); }

    std::filesystem::path Folder() const { return data_.path().toStdString(); }
    std::string SocketPath() const { return SocketPathIn(runtime_.path().toStdString()); }
    std::string SocketPathIn(const std::string& base) const { return SocketPathIn(base, Folder()); }
    static std::string SocketPathIn(const std::string& base, const std::filesystem::path& folder) {
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(folder.string()),
                                     QCryptographicHash::Sha256)
                .toHex()
                .left(24);
        return base + "/pagebell-" + digest.toStdString();
    }

    // Asks from another thread, as a later start would from its own process, while this
    // thread runs the event loop that serves the request; `beforeServing` runs once the
    // asking has begun.
    HandOver AskWhileServing(milliseconds timeout = milliseconds(5000),
                             const std::function<void()>& beforeServing = nullptr) {
        return AskWhileServingFor(Folder(), timeout, beforeServing);
    }
    static HandOver AskWhileServingFor(const std::filesystem::path& folder,
                                       milliseconds timeout = milliseconds(5000),
                                       const std::function<void()>& beforeServing = nullptr) {
        std::future<HandOver> answer = std::async(std::launch::async, [folder, timeout] {
            return InstanceLock::AskRunningCopyToShow(folder, timeout);
        });
        if (beforeServing) {
            beforeServing();
        }
        while (answer.wait_for(milliseconds(1)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        return answer.get();
    }

    // Connects as a client that speaks its own words; returns what it was answered.
    std::string SayWhileServing(const std::string& words) {
        std::future<std::string> answer = std::async(std::launch::async, [this, words] {
            const Deadline deadline = std::chrono::steady_clock::now() + milliseconds(5000);
            // One deadline covers connecting, writing and reading together. The two texts in angle
            // brackets tell a failed connection from a connection without a reply.
            UniqueFd socket = ConnectTo(SocketPath(), deadline);
            if (!socket) {
                return std::string("<no connection>");
            }
            WriteAll(socket.Get(), words, deadline);
            ::shutdown(socket.Get(), SHUT_WR);
            // The returned line keeps its line end, so the tests compare with "shown\n".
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
    InstanceLock::Attempt first = InstanceLock::TryAcquire(Folder());
    ASSERT_TRUE(first.lock);
    EXPECT_FALSE(first.folderUnusable);
    EXPECT_FALSE(InstanceLock::TryAcquire(Folder()).lock);
    first.lock.reset();
    EXPECT_TRUE(InstanceLock::TryAcquire(Folder()).lock);
}

TEST_F(InstanceLockTest, LockFileOfACopyThatEndedDoesNotKeepTheNextOut) {
    // As a copy that was killed leaves it, naming a process that is gone.
    std::FILE* left = std::fopen((Folder() / ".pagebell.lock").c_str(), "w");
    ASSERT_TRUE(left);
    std::fputs("999999\npagebell\nnowhere\n", left);
    std::fclose(left);
    auto lock = InstanceLock::TryAcquire(Folder()).lock;
    EXPECT_TRUE(lock);
    EXPECT_FALSE(InstanceLock::TryAcquire(Folder()).lock);
}

TEST_F(InstanceLockTest, LaterStartIsAnsweredAndTheEditorAskedFor) {
    auto lock = InstanceLock::TryAcquire(Folder()).lock;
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
    auto lock = InstanceLock::TryAcquire(Folder()).lock;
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
    EXPECT_EQ(InstanceLock::AskRunningCopyToShow(Folder(), milliseconds(300)), HandOver::kNoAnswer);

    auto lock = InstanceLock::TryAcquire(Folder()).lock;
    ASSERT_TRUE(lock);
    lock->Listen([] { ADD_FAILURE() << "served without an event loop"; });
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(InstanceLock::AskRunningCopyToShow(Folder(), milliseconds(300)), HandOver::kNoAnswer);
    EXPECT_GE(waited.elapsed(), 250);
}

void BindWithoutListening(const std::string& path) {
    UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(stale.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

TEST_F(InstanceLockTest, SocketLeftByACrashedCopyIsReplaced) {
    BindWithoutListening(SocketPath());
    auto lock = InstanceLock::TryAcquire(Folder()).lock;
    ASSERT_TRUE(lock);
    int requests = 0;
    lock->Listen([&requests] { ++requests; });
    EXPECT_EQ(AskWhileServing(), HandOver::kShown);
    EXPECT_EQ(requests, 1);
}

// Two starts a moment apart: the later one asks before the first listens, or while the socket
// of a copy that ended is still there, and is answered once the first listens.
TEST_F(InstanceLockTest, LaterStartWaitsForTheCopyThatIsStillStarting) {
    for (const bool socketOfACopyThatEnded : {false, true}) {
        SCOPED_TRACE(socketOfACopyThatEnded ? "socket of a copy that ended" : "no socket yet");
        if (socketOfACopyThatEnded) {
            BindWithoutListening(SocketPath());
        }
        auto lock = InstanceLock::TryAcquire(Folder()).lock;
        ASSERT_TRUE(lock);
        int requests = 0;
        EXPECT_EQ(AskWhileServing(milliseconds(5000),
                                  [&] {
                                      std::this_thread::sleep_for(milliseconds(300));
                                      lock->Listen([&requests] { ++requests; });
                                  }),
                  HandOver::kShown);
        EXPECT_EQ(requests, 1);
    }
}

struct UnusableFolder {
    const char* what;
    // Makes a data folder under `root` that cannot hold the lock file.
    std::function<std::filesystem::path(const std::filesystem::path& root)> make;
    int reason;
    bool byPermissions = false; // root may write whatever the permissions say
};

void PrintTo(const UnusableFolder& c, std::ostream* out) { *out << c.what; }

class FolderThatCannotBeLocked : public InstanceLockTest,
                                 public testing::WithParamInterface<UnusableFolder> {};

// The copy runs all the same and tells why; in place of the folder's lock it holds one beside
// its socket, so a later start that cannot lock the folder either hands over to it.
TEST_P(FolderThatCannotBeLocked, IsHeldBesideTheSocketAndTheReasonTold) {
    const UnusableFolder& c = GetParam();
    if (c.byPermissions && ::geteuid() == 0) {
        GTEST_SKIP() << "root may write to a folder whatever its permissions; the other cases "
                        "run as root";
    }
    const std::filesystem::path folder = c.make(Folder());
    ASSERT_FALSE(HasFailure());
    InstanceLock::Attempt first = InstanceLock::TryAcquire(folder);
    ASSERT_TRUE(first.lock);
    EXPECT_EQ(first.folderUnusable.code, c.reason) << std::strerror(first.folderUnusable.code);

    InstanceLock::Attempt second = InstanceLock::TryAcquire(folder);
    EXPECT_FALSE(second.lock) << "two copies run on one folder";
    int requests = 0;
    first.lock->Listen([&requests] { ++requests; });
    EXPECT_EQ(AskWhileServingFor(folder), HandOver::kShown);
    EXPECT_EQ(requests, 1);

    first.lock.reset();
    InstanceLock::Attempt next = InstanceLock::TryAcquire(folder);
    EXPECT_TRUE(next.lock) << "the lock beside the socket outlived its copy";
    EXPECT_EQ(next.folderUnusable.code, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderThatCannotBeLocked,
    testing::Values(
        UnusableFolder{"UnderARegularFile",
                       [](const std::filesystem::path& root) {
                           std::FILE* file = std::fopen((root / "file").c_str(), "w");
                           EXPECT_TRUE(file);
                           if (file) {
                               std::fclose(file);
                           }
                           return root / "file/pagebell";
                       },
                       ENOTDIR},
        UnusableFolder{"Gone", [](const std::filesystem::path& root) { return root / "gone/x"; },
                       ENOENT},
        UnusableFolder{"LockFilesPlaceTakenByAFolder",
                       [](const std::filesystem::path& root) {
                           std::filesystem::create_directory(root / ".pagebell.lock");
                           return root;
                       },
                       EISDIR},
        UnusableFolder{"ReadOnlyForItsUser",
                       [](const std::filesystem::path& root) {
                           std::filesystem::create_directory(root / "read-only");
                           EXPECT_EQ(::chmod((root / "read-only").c_str(), 0555), 0);
                           return root / "read-only";
                       },
                       EACCES, true}),
    [](const testing::TestParamInfo<UnusableFolder>& param) { return param.param.what; });

// A folder that became read-only while a copy ran still holds the lock file that copy made,
// and a lock needs no right to write: the folder is locked as any other.
TEST_F(InstanceLockTest, ReadOnlyFolderWithALockFileIsLockedThere) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write to a folder whatever its permissions";
    }
    const std::filesystem::path folder = Folder() / "read-only";
    std::filesystem::create_directory(folder);
    InstanceLock::TryAcquire(folder).lock.reset(); // leaves the lock file
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    InstanceLock::Attempt first = InstanceLock::TryAcquire(folder);
    ASSERT_TRUE(first.lock);
    EXPECT_FALSE(first.folderUnusable);
    EXPECT_FALSE(InstanceLock::TryAcquire(folder).lock);
    ::chmod(folder.c_str(), 0755);
}

// A copy holds the folder; then the folder cannot be locked any more (its file system was
// made read-only, say; here a file takes its place). A later start finds the copy listening
// and hands over rather than run beside it.
TEST_F(InstanceLockTest, CopyHoldingAFolderThatCannotBeLockedAnyMoreIsFound) {
    const std::filesystem::path folder = Folder() / "data";
    std::filesystem::create_directory(folder);
    auto holder = InstanceLock::TryAcquire(folder).lock;
    ASSERT_TRUE(holder);
    int requests = 0;
    holder->Listen([&requests] { ++requests; });
    std::filesystem::rename(folder, Folder() / "moved");
    std::FILE* file = std::fopen(folder.c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);

    EXPECT_FALSE(InstanceLock::TryAcquire(folder).lock) << "two copies run on one folder";
    EXPECT_EQ(AskWhileServingFor(folder), HandOver::kShown);
    EXPECT_EQ(requests, 1);
}

// A session started without a login manager (su, ssh, startx) has no runtime folder, or one
// that is not the user's own. The socket then goes to a folder of the user's in the user's
// cache folder: made for the user alone, or refused when it is not the user's. The shared
// temporary folder is not used: there another user could take the name first.
class WithoutRuntimeFolder : public InstanceLockTest {
protected:
    void SetUp() override {
        InstanceLockTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        oldTemp_ = qgetenv("TMPDIR");
        oldCache_ = qgetenv("XDG_CACHE_HOME");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (temp_.path() + QStringLiteral("/cache")).toLocal8Bit());
        ASSERT_TRUE(QDir(temp_.path()).mkdir(QStringLiteral("cache")));
    }
    void TearDown() override {
        qputenv("TMPDIR", oldTemp_);
        oldCache_.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", oldCache_);
        InstanceLockTest::TearDown();
    }
    std::string Own() const { return temp_.path().toStdString() + "/cache/pagebell"; }

    QTemporaryDir temp_;
    QByteArray oldTemp_;
    QByteArray oldCache_;
};

// The name a socket folder in the temporary folder would have, which anyone can take first.
std::string SquatFor(const std::string& own) {
    const std::string temp = own.substr(0, own.size() - std::string("/cache/pagebell").size());
    return temp + "/pagebell-" + std::to_string(::geteuid());
}

struct FolderCase {
    const char* what;
    const char* runtime;             // XDG_RUNTIME_DIR: "unset", "open" (to others) or "relative"
    // Prepares what stands at the private folder's path before the lock is taken; null when
    // nothing does. The second argument is an empty folder for a link to point at.
    std::function<void(const std::string& own, const std::string& elsewhere)> before;
    bool served;                     // a later start is answered through the private folder
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.what; }

// The base fixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrivateSocketFolder : public WithoutRuntimeFolder,
                            public testing::WithParamInterface<FolderCase> {};

TEST_P(PrivateSocketFolder, IsTheUsersAloneOrNotUsed) {
    const FolderCase& c = GetParam();
    if (std::string_view(c.runtime) == "unset") {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (std::string_view(c.runtime) == "open") {
        ASSERT_EQ(::chmod(runtime_.path().toLocal8Bit().constData(), 0755), 0);
    } else {
        qputenv("XDG_RUNTIME_DIR", "run/user");
    }
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    if (c.before) {
        c.before(Own(), elsewhere.path().toStdString());
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
    }
    struct stat before {};
    const bool existed = ::lstat(Own().c_str(), &before) == 0;

    auto lock = InstanceLock::TryAcquire(Folder()).lock;
    ASSERT_TRUE(lock);
    int requests = 0;
    lock->Listen([&requests] { ++requests; });
    EXPECT_EQ(AskWhileServing(milliseconds(1000)), c.served ? HandOver::kShown : HandOver::kNoAnswer);
    EXPECT_EQ(requests, c.served ? 1 : 0);

    struct stat status {};
    if (c.served) {
        ASSERT_EQ(::lstat(Own().c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_EQ(::lstat(SocketPathIn(Own()).c_str(), &status), 0);
    } else {
        ASSERT_TRUE(existed);
        ASSERT_EQ(::lstat(Own().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode, before.st_mode) << "somebody else's file was changed";
        EXPECT_EQ(status.st_uid, before.st_uid);
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "a link was followed";
    }
    EXPECT_NE(::lstat(SocketPath().c_str(), &status), 0) << "the socket went to an open folder";
}

// Serves as user and group id alike; the tests need it only to differ from root, as whom they run.
constexpr uid_t kNobody = 65534;

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateSocketFolder,
    testing::Values(
        FolderCase{"NoRuntimeFolder", "unset", nullptr, true},
        FolderCase{"TemporaryFolderNameTakenFirst", "unset",
                   [](const std::string& own, const std::string&) {
                       const int fd =
                           ::open(SquatFor(own).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                       ASSERT_GE(fd, 0);
                       ::close(fd);
                   },
                   true},
        FolderCase{"RuntimeFolderOpenToOthers", "open", nullptr, true},
        FolderCase{"RelativeRuntimeFolder", "relative", nullptr, true},
        FolderCase{"OwnFolderLeftOpen", "unset",
                   [](const std::string& own, const std::string&) {
                       ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
                       ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
                   },
                   true},
        FolderCase{"LinkToAnotherFolder", "unset",
                   [](const std::string& own, const std::string& elsewhere) {
                       ASSERT_EQ(::symlink(elsewhere.c_str(), own.c_str()), 0);
                   },
                   false},
        FolderCase{"PlainFile", "unset",
                   [](const std::string& own, const std::string&) {
                       const int fd = ::open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                       ASSERT_GE(fd, 0);
                       ::close(fd);
                   },
                   false},
        FolderCase{"AnotherUsersFolder", "unset",
                   [](const std::string& own, const std::string&) {
                       if (::geteuid() != 0) {
                           GTEST_SKIP() << "only root can give a folder to another user";
                       }
                       ASSERT_EQ(::mkdir(own.c_str(), 0777), 0);
                       ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
                       ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);
                   },
                   false}),
    [](const testing::TestParamInfo<FolderCase>& param) { return param.param.what; });

// Somebody else listening at the socket's path could answer a later start as though the
// editor had opened. Only a copy run by the same user is believed.
TEST_F(InstanceLockTest, AnswerOfAnotherUsersProgramIsNotBelieved) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Filled in before the fork, because snprintf is not among the calls that are safe in the
    // child.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
    // The child writes a byte here once it listens, so the parent does not connect too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t impostor = ::fork();
    ASSERT_GE(impostor, 0);
    if (impostor == 0) {
        // Bound where the user's copy would listen, then listening as another user: only
        // calls that are safe after fork.
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The order counts. The bind needs root's rights in the runtime folder, and the group has
        // to go before the user, since afterwards the right to change it is gone. The listen comes
        // last because Linux records the credentials that a client sees when listen is called.
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
            ::setresgid(kNobody, kNobody, kNobody) || ::setresuid(kNobody, kNobody, kNobody) ||
            ::listen(listener, 4)) {
            ::_exit(1);
        }
        ::write(ready[1], "r", 1);
        // The child never returns into the test program: it leaves by _exit or serves until the
        // parent kills it.
        for (;;) {
            const int client = ::accept(listener, nullptr, nullptr);
            char line[64];
            if (client >= 0 && ::read(client, line, sizeof line) > 0) {
                ::write(client, "shown\n", 6);
            }
            ::close(client);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    pollfd waiting{ready[0], POLLIN, 0};
    // If the child ends early, its end of the pipe closes, poll wakes and read returns 0, so
    // listening is false without waiting out the 5 seconds.
    const bool listening = ::poll(&waiting, 1, 5000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);

    if (listening) {
        // It does answer a client that takes any answer.
        UniqueFd raw(::socket(AF_UNIX, SOCK_STREAM, 0));
        ASSERT_EQ(::connect(raw.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::write(raw.Get(), "show\n", 5), 5);
        char answer[16] = {};
        // Reads one byte less than the buffer holds, so the zero at the end stays for the string
        // comparison.
        EXPECT_EQ(::read(raw.Get(), answer, sizeof answer - 1), 6);
        EXPECT_STREQ(answer, "shown\n");

        // The same listener has just answered "shown\n", so the refusal comes from who answers,
        // not from a missing reply.
        EXPECT_EQ(InstanceLock::AskRunningCopyToShow(Folder(), milliseconds(1000)),
                  HandOver::kNoAnswer);
    }
    ::kill(impostor, SIGKILL);
    ::waitpid(impostor, nullptr, 0);
    // Checked only after the child was killed and reaped, so this failure leaves no process
    // behind.
    ASSERT_TRUE(listening) << "the other user's program did not listen";
}

// The socket's folder and the socket itself are closed to other users. Were they opened (the
// user's own chmod, say), the running copy would still obey only a later start of its own user.
TEST_F(InstanceLockTest, RequestOfAnotherUserOpensNothing) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can connect as another user";
    }
    auto lock = InstanceLock::TryAcquire(Folder()).lock;
    ASSERT_TRUE(lock);
    int requests = 0;
    lock->Listen([&requests] { ++requests; });
    const QByteArray runtime = runtime_.path().toLocal8Bit();
    ASSERT_EQ(::chmod(runtime.constData(), 0711), 0);
    ASSERT_EQ(::chmod(SocketPath().c_str(), 0666), 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
    enum Ended { kHungUpOn, kNotDropped, kNotConnected, kNotSent, kAnswered };
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // A later start run by another user, asking as AskRunningCopyToShow does: only calls
        // that are safe after fork.
        if (::setgroups(0, nullptr) || ::setresgid(kNobody, kNobody, kNobody) ||
            ::setresuid(kNobody, kNobody, kNobody)) {
            ::_exit(kNotDropped);
        }
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (socket < 0 ||
            ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(kNotConnected);
        }
        if (::write(socket, "show\n", 5) != 5) {
            ::_exit(kNotSent);
        }
        // Hung up on with the request unread, the socket reads as reset rather than ended.
        char answer[16];
        ::_exit(::read(socket, answer, sizeof answer) > 0 ? kAnswered : kHungUpOn);
    }
    std::future<int> ended = std::async(std::launch::async, [other] {
        int status = 0;
        return ::waitpid(other, &status, 0) == other && WIFEXITED(status) ? WEXITSTATUS(status)
                                                                           : -1;
    });
    while (ended.wait_for(milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ended.get(), kHungUpOn) << "1: not another user, 2: no connection, 3: not sent, "
                                         "4: answered";
    EXPECT_EQ(requests, 0);

    // The user's own later starts are still served.
    ASSERT_EQ(::chmod(runtime.constData(), 0700), 0);
    EXPECT_EQ(AskWhileServing(), HandOver::kShown);
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace pagebell
