/*
 * Pushes a whole buffer into a file or socket, repeating the call until the buffer is empty or an
 * error ends it.
 */
#include "store/posix/WriteAll.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pagebell {

int WriteAll(int fd, std::string_view bytes, Sink sink, std::optional<Deadline> roomBy) {
    while (!bytes.empty()) {
        const ssize_t written = sink == Sink::kSocket
                                    ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                    : ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            // A call may take only part: if 4 of 10 bytes go, the next one starts at the remaining
            // 6.
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written == 0) {
            // A file that took nothing is asked again; a socket that takes nothing is gone.
            if (sink == Sink::kFile) {
                continue;
            }
            return EPIPE;
        }
        // Copied at once, because the poll inside WaitFor can change errno.
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if ((error == EAGAIN || error == EWOULDBLOCK) && roomBy && WaitFor(fd, POLLOUT, *roomBy)) {
            continue;
        }
        // A full descriptor also ends here when roomBy is absent or the wait fails.
        return error;
    }
    return 0;
}

} // namespace pagebell
