#pragma once

#include "store/posix/UniqueFd.h"
#include "store/posix/WaitFor.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pagebell {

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

// Connects to a listener of the same user; one of another user is hung up on.
UniqueFd ConnectTo(const std::string& path, Deadline deadline);
// On a non-blocking socket, waits for room until the deadline; a deadline already past makes
// it best effort: what the socket cannot take at once is dropped.
bool WriteAll(int fd, std::string_view bytes, Deadline deadline);
// One line, its '\n' included; empty on time-out, hang-up or a line longer than `limit`.
std::optional<std::string> ReadLine(int fd, std::size_t limit, Deadline deadline);

} // namespace pagebell
