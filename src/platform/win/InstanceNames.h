#pragma once

#include <filesystem>
#include <string>

namespace pagebell {

// The names under which the copy of the program that holds a data folder can be found. Both
// stand for the folder as Windows compares names (full path, no trailing separator, any
// letter case) and for the user, so that other users' copies never meet ours. Empty when the
// name cannot be made.

// The folder as the names take it: full, normalised, lower case.
std::wstring FolderKey(const std::filesystem::path& folder);
// A mutex in the session's own namespace.
std::wstring LockMutexName(const std::filesystem::path& folder);
// Pipe names are machine-wide: the session is part of the name, as for the mutex.
std::wstring HandOverPipeName(const std::filesystem::path& folder);

} // namespace pagebell
