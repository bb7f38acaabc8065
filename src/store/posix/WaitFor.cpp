/*
 * Waits with poll() for a descriptor to become ready, measuring the time left on the steady clock.
 */
#include "store/posix/WaitFor.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>

namespace pagebell {

int MillisecondsLeft(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
}

bool WaitFor(int fd, short events, Deadline deadline) {
    for (;;) {
        pollfd waiting{fd, events, 0};
        const int ready = ::poll(&waiting, 1, MillisecondsLeft(deadline));
        if (ready > 0) {
            return true;
        }
        // After a signal the time left is worked out again, so interruptions do not lengthen the
        // wait.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

} // namespace pagebell
