#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace pagebell {

// A security identifier in a buffer of its own; empty when it could not be read.
using SidBytes = std::vector<BYTE>;

// The user this process runs as, from its token.
SidBytes CurrentUserSid();
// The user another process runs as; empty when the process is gone or may not be looked at.
SidBytes ProcessUserSid(DWORD processId);
// True only when both are known and the same.
bool ProcessRunsAsCurrentUser(DWORD processId);
// "S-1-5-21-…"; empty for an empty SID.
std::wstring SidText(const SidBytes& sid);

} // namespace pagebell
