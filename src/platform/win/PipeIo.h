#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace pagebell {

// Reads and writes on a pipe opened for overlapped I/O, each bounded by a deadline and broken
// off early when `stop` (if given) is set.

using Deadline = std::chrono::steady_clock::time_point;

// Milliseconds left until the deadline, for the calls that wait; 0 once it has passed.
DWORD MillisecondsUntil(Deadline deadline);

bool WriteAllBefore(HANDLE pipe, std::string_view bytes, Deadline deadline, HANDLE stop = nullptr);
// One line, its '\n' included; empty on time-out, hang-up, or a line longer than `limit`.
std::optional<std::string> ReadLineBefore(HANDLE pipe, std::size_t limit, Deadline deadline,
                                          HANDLE stop = nullptr);
// Reads and drops what the peer still says until it hangs up; false when it does not in time.
bool WaitForHangUpBefore(HANDLE pipe, Deadline deadline, HANDLE stop = nullptr);

} // namespace pagebell
