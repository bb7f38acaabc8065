#pragma once

#include "platform/win/KernelHandle.h"

#include <string>

namespace pagebell {

// The server end of a named pipe that only the user this process runs as may open: its DACL
// grants that user, from the process token, and nobody else. Clients on other machines are
// refused. One instance only, in byte mode, for overlapped I/O. With `firstInstance`, making
// it fails when a pipe of that name exists already, so nobody can have put one there before
// us. Empty on failure.
KernelHandle CreateUserOnlyPipe(const std::wstring& name, bool firstInstance);

} // namespace pagebell
