/*
 * Runs WriteAll over a table of channels, peers and deadlines, checking the returned error, the
 * bytes that arrived and that no SIGPIPE was raised. Each case opens a channel, optionally starts
 * a reader thread or closes the reading end, writes a known pattern, then closes the writer and
 * collects what came through. The closing has to precede the collecting, because a reader stops
 * only at end of stream.
 */
#include "store/posix/WriteAll.h"

#include "fakes/TempFolder.h"
#include "store/posix/UniqueFd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pagebell {
namespace {

enum class Channel { kPipe, kSocketPair, kRegularFile };
enum class Peer { kReading, kIdle, kGone }; // reads while written to, only afterwards, never
// No deadline at all, one already reached, and one a minute ahead.
enum class Room { kNoWait, kTimeUp, kTimeLeft };
// kPart means at least one byte but fewer than all.
enum class Arrives { kAll, kPart, kNothing };

struct Case {
    const char* name;
    Channel channel;
    bool nonBlocking;
    Sink sink;
    Room room;
    Peer peer;
    std::size_t size;
    int error; // what WriteAll returns
    Arrives arrives;
};

// More than a pipe's or a local socket's buffer holds, so each is filled at least once.
constexpr std::size_t kMoreThanABuffer = std::size_t{4} << 20;

// Blocking channels need a peer that reads during the write, since the data exceeds their buffers;
// the idle peers are paired with non-blocking channels or a regular file.
const Case kCases[] = {
    {"pipe taking everything in turn", Channel::kPipe, false, Sink::kFile, Room::kNoWait,
     Peer::kReading, kMoreThanABuffer, 0, Arrives::kAll},
    {"socket pair taking everything in turn", Channel::kSocketPair, false, Sink::kSocket,
     Room::kNoWait, Peer::kReading, kMoreThanABuffer, 0, Arrives::kAll},
    {"full non-blocking socket with time left waits for the reader", Channel::kSocketPair, true,
     Sink::kSocket, Room::kTimeLeft, Peer::kReading, kMoreThanABuffer, 0, Arrives::kAll},
    {"full non-blocking socket with no time left keeps what fitted", Channel::kSocketPair, true,
     Sink::kSocket, Room::kTimeUp, Peer::kIdle, kMoreThanABuffer, EAGAIN, Arrives::kPart},
    {"full non-blocking pipe written as a file is not waited on", Channel::kPipe, true, Sink::kFile,
     Room::kNoWait, Peer::kIdle, kMoreThanABuffer, EAGAIN, Arrives::kPart},
    {"socket whose peer hung up fails without SIGPIPE", Channel::kSocketPair, false, Sink::kSocket,
     Room::kTimeLeft, Peer::kGone, 4096, EPIPE, Arrives::kNothing},
    {"regular file", Channel::kRegularFile, false, Sink::kFile, Room::kNoWait, Peer::kIdle,
     kMoreThanABuffer, 0, Arrives::kAll},
};

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The period of 251 does not divide block sizes such as 4096, so a lost or repeated block
        // shows: the byte at 4096 is 80, not 0.
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

// Returns at end of stream, which for a pipe or socket comes once the writing end is closed; until
// then it blocks. A read error also ends it, with the bytes got so far.
std::string ReadToEnd(int fd) {
    std::string got;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return got;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<Deadline> RoomBy(Room room) {
    switch (room) {
    case Room::kNoWait:
        return std::nullopt;
    case Room::kTimeUp:
        return std::chrono::steady_clock::now();
    case Room::kTimeLeft:
        // An upper limit for a stuck write, not a delay: the reader normally drains the data much
        // sooner.
        return std::chrono::steady_clock::now() + std::chrono::seconds(60);
    }
    return std::nullopt;
}

// SIGPIPE held back from this thread while it lives; Raised tells whether one came meanwhile.
class HeldSigpipe {
public:
    HeldSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        // A blocked SIGPIPE stays pending instead of ending the process, so it can be looked for
        // afterwards.
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~HeldSigpipe() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    HeldSigpipe(const HeldSigpipe&) = delete;
    HeldSigpipe& operator=(const HeldSigpipe&) = delete;

    // Call this before the object goes: it also takes the pending signal away, which would
    // otherwise be delivered when the old mask returns.
    bool Raised() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) != 1) {
            return false;
        }
        // A zero timeout makes sigtimedwait take the signal without waiting.
        const timespec now{};
        sigtimedwait(&pipe_, nullptr, &now);
        return true;
    }

private:
    sigset_t pipe_;
    sigset_t old_;
};

TEST(WriteAll, WritesEveryByteOrSaysWhyNot) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Pattern(c.size);
        test::TempFolder folder;
        const std::filesystem::path file = folder.Path() / "written";
        UniqueFd writer;
        UniqueFd reader;
        if (c.channel == Channel::kRegularFile) {
            writer = UniqueFd(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        } else {
            int ends[2];
            ASSERT_EQ(c.channel == Channel::kPipe
                          ? ::pipe2(ends, O_CLOEXEC)
                          : ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends),
                      0);
            // A pipe's first end is the reading one; a socket pair works both ways, so the same
            // assignment suits both.
            reader = UniqueFd(ends[0]);
            writer = UniqueFd(ends[1]);
        }
        ASSERT_TRUE(writer);
        if (c.nonBlocking) {
            // Only the writing end is changed; the reader keeps blocking, as ReadToEnd needs.
            ASSERT_EQ(::fcntl(writer.Get(), F_SETFL, O_NONBLOCK), 0);
        }
        if (c.peer == Peer::kGone) {
            // Closed before the write, so the very first send meets a missing peer.
            reader = UniqueFd();
        }

        std::string arrived;
        std::thread reading;
        if (c.peer == Peer::kReading) {
            // Started before the write, which would otherwise block for good on a full buffer. The
            // fatal assertions all come earlier, since leaving the test with a joinable thread
            // would end the process.
            reading = std::thread([&] { arrived = ReadToEnd(reader.Get()); });
        }
        int error = -1;
        bool raised = false;
        {
            HeldSigpipe held;
            error = WriteAll(writer.Get(), bytes, c.sink, RoomBy(c.room));
            raised = held.Raised();
        }
        // Gives the reader its end of stream; without it the join or the read below would hang.
        writer = UniqueFd();
        if (reading.joinable()) {
            reading.join();
        } else if (reader) {
            // An idle peer collects here what the buffer had accepted. With the peer gone no
            // branch runs and `arrived` stays empty.
            arrived = ReadToEnd(reader.Get());
        } else if (c.channel == Channel::kRegularFile) {
            std::ifstream in(file, std::ios::binary);
            arrived.assign(std::istreambuf_iterator<char>(in), {});
        }

        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(raised);
        // Compares only as many bytes as arrived, so partial writes are checked for order and
        // content too.
        EXPECT_EQ(bytes.substr(0, arrived.size()), arrived) << "the bytes came in order";
        switch (c.arrives) {
        case Arrives::kAll:
            EXPECT_EQ(arrived.size(), bytes.size());
            break;
        case Arrives::kPart:
            EXPECT_GT(arrived.size(), 0u);
            EXPECT_LT(arrived.size(), bytes.size());
            break;
        case Arrives::kNothing:
            EXPECT_TRUE(arrived.empty());
            break;
        }
    }
}

} // namespace
} // namespace pagebell
