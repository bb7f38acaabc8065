#pragma once

#include "store/posix/WaitFor.h"

#include <optional>
#include <string_view>

namespace pagebell {

// What WriteAll writes to.
enum class Sink {
    kFile,   // a file or a pipe, written with write()
    kSocket, // written with send(MSG_NOSIGNAL): a peer that hung up fails the write and
             // raises no SIGPIPE
};

// Writes every byte to `fd`, again where a signal interrupted. When a non-blocking `fd` is
// full, waits for room until `roomBy` if one is given (one already past still lets the socket
// take what it can at once); without one, a full `fd` is a failure.
// 0 when every byte went, else the errno of the failure.
int WriteAll(int fd, std::string_view bytes, Sink sink,
             std::optional<Deadline> roomBy = std::nullopt);

} // namespace pagebell
