/*
 * Sets up and uses non-blocking Unix stream sockets whose two ends must belong to the same
 * effective user. ListenPrivately prepares the listener that AcceptSameUser takes connections
 * from, and ConnectTo is the client's side; both of the latter check the peer's credentials before
 * handing a descriptor out. Reading and writing then work on that descriptor: ReadLine alternates
 * ReadAvailable, which never waits, with a wait bounded by the caller's deadline.
 */
#include "platform/linux/LocalSocket.h"

#include "store/posix/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pagebell {

namespace {

std::optional<sockaddr_un> AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must both fit: sun_path has 108 bytes on Linux, so 107
    // characters pass and 108 are refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

UniqueFd NewSocket() {
    // Without SOCK_NONBLOCK, connect would sleep on a full backlog, past ConnectTo's deadline,
    // instead of failing with EAGAIN.
    return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

// The peer of a connected socket runs as this process's user: for a listener, the user
// that listened; for a client, the user that connected.
bool PeerIsUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

UniqueFd ListenPrivately(const std::string& path) {
    // Made beside the final path so that the rename stays within one file system; mkdtemp creates
    // the folder with mode 0700.
    std::string folder = ParentOf(path) + "/.pagebell-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        return {};
    }
    const std::string inside = folder + "/s";
    const auto address = AddressOf(inside);
    UniqueFd socket = NewSocket();
    // The order matters: bind creates the file, chmod narrows its access, listen makes it ready,
    // and only then does rename publish it. A client that finds the new socket at the path
    // therefore finds it listening.
    const bool listening =
        address && socket &&
        ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
        ::chmod(inside.c_str(), S_IRUSR | S_IWUSR) == 0 && ::listen(socket.Get(), 16) == 0 &&
        AddressOf(path) && ::rename(inside.c_str(), path.c_str()) == 0;
    if (!listening) {
        ::unlink(inside.c_str());
        socket = UniqueFd();
    }
    ::rmdir(folder.c_str());
    return socket;
}

void RemoveSocketFile(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a symbolic link to a socket stays, as does an ordinary file.
    if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
        ::unlink(path.c_str());
    }
}

UniqueFd AcceptSameUser(int listener) {
    for (;;) {
        UniqueFd client(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            // With nothing waiting, accept4 fails with EAGAIN and ends here, as do real errors.
            return {};
        }
        if (PeerIsUser(client.Get())) {
            return client;
        }
    }
}

ReadResult ReadAvailable(int fd, std::string& into, std::size_t limit) {
    char buffer[256];
    while (into.size() < limit) {
        // Never reads past the limit: with 256 bytes held and a limit of 300, room is 44.
        const std::size_t room = std::min(sizeof buffer, limit - into.size());
        const ssize_t got = ::read(fd, buffer, room);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return ReadResult::kMore;
        } else {
            return ReadResult::kEnd;
        }
    }
    return ReadResult::kEnd;
}

UniqueFd ConnectTo(const std::string& path, Deadline deadline) {
    const auto address = AddressOf(path);
    if (!address) {
        return {};
    }
    for (;;) {
        UniqueFd socket = NewSocket();
        if (!socket) {
            return {};
        }
        if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&*address),
                      sizeof *address) == 0) {
            return PeerIsUser(socket.Get()) ? std::move(socket) : UniqueFd();
        }
        // A full backlog: the running copy is busy; ask again until the time is up.
        if ((errno != EAGAIN && errno != EINTR) || MillisecondsLeft(deadline) == 0) {
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool WriteAll(int fd, std::string_view bytes, Deadline deadline) {
    return WriteAll(fd, bytes, Sink::kSocket, deadline) == 0;
}

std::optional<std::string> ReadLine(int fd, std::size_t limit, Deadline deadline) {
    std::string line;
    for (;;) {
        const ReadResult result = ReadAvailable(fd, line, limit);
        // Looked for before the result is judged, because a line may end exactly at the limit:
        // with limit 5, "abcd\n" gives kEnd and is still a whole line.
        const std::size_t end = line.find('\n');
        if (end != std::string::npos) {
            // Bytes after the newline have already left the socket and are dropped here, so a
            // connection suits one line in each direction.
            line.resize(end + 1);
            return line;
        }
        if (result == ReadResult::kEnd || !WaitFor(fd, POLLIN, deadline)) {
            return std::nullopt;
        }
    }
}

} // namespace pagebell
