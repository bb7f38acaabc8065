#pragma once

#include "platform/linux/opener/Outcome.h"

#include <string>

namespace pagebell::opener {

// Starts `program` (a path, or a name looked up on PATH) with the address as its one argument,
// or none when the address is empty, never through a shell, in a session of its own as a
// detached program is; then watches it as WatchStartedBrowser does. `started` is told as soon
// as it runs.
Outcome StartProgram(const std::string& program, const std::string& address,
                     const StartedCallback& started);

} // namespace pagebell::opener
