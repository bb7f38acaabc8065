#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pagebell {

// A file descriptor that is closed when it goes away.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    int release();
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

using Deadline = std::chrono::steady_clock::time_point;

// Unix stream sockets between copies of the program run by one user.

// Listens at `path`, replacing whatever socket is there. The socket is made in a private
// folder and moved into place, so nobody else can connect before its access is set to the
// user alone. Non-blocking; empty when it cannot listen.
UniqueFd ListenPrivately(const std::string& path);
void RemoveSocketFile(const std::string& path);

// The next waiting connection of the same user; connections of other users are closed
// unanswered. Empty when none is waiting.
UniqueFd AcceptSameUser(int listener);

enum class ReadResult { kMore, kEnd };
// Appends what can be read now without waiting, up to `limit` bytes in all. kEnd when the
// peer hung up, the read failed or the limit was reached.
ReadResult ReadAvailable(int fd, std::string& into, std::size_t limit);

// Best effort on a non-blocking socket: what the socket cannot take at once is dropped.
bool WriteAll(int fd, std::string_view bytes);

UniqueFd ConnectTo(const std::string& path, Deadline deadline);
bool WriteAll(int fd, std::string_view bytes, Deadline deadline);
// One line, its '\n' included; empty on time-out, hang-up or a line longer than `limit`.
std::optional<std::string> ReadLine(int fd, std::size_t limit, Deadline deadline);

} // namespace pagebell
