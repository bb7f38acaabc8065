#pragma once

#include <chrono>

namespace pagebell {

using Deadline = std::chrono::steady_clock::time_point;

// Whole milliseconds from now until the deadline: 0 once it has passed, at most a minute.
int MillisecondsLeft(Deadline deadline);

// True when one of poll()'s `events` came on `fd` before the deadline.
bool WaitFor(int fd, short events, Deadline deadline);

} // namespace pagebell
