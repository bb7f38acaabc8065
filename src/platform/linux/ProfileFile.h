#pragma once

#include "store/posix/UniqueFd.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace pagebell {

// A file of a browser profile, open for reading. Whatever a profile folder holds, only a
// regular file is ever opened, and never in a way that waits: a FIFO or a device named like a
// bookmarks file is refused, as is a file larger than the reader's limit.
struct ProfileFile {
    UniqueFd fd;         // open when `why` is empty
    struct stat info {}; // the open file's
    int error = 0;       // the errno behind `why`, when there was one (ENOENT: not there)
    std::string why;     // why it was not opened, in words for the user
};

ProfileFile OpenProfileFile(const std::filesystem::path& path, std::uintmax_t limit);

// The whole of a regular file no larger than `limit`; on failure, the reason in `why` (and
// the errno, if any, in `error`).
std::string ReadProfileFile(const std::filesystem::path& path, std::uintmax_t limit,
                            std::string& why, int* error = nullptr);

// The reasons given above, for a caller that finds the same of a file it opened itself: as
// written, to pass through QCoreApplication::translate("ProfileFile", ...).
extern const char* const kNotAFile;
extern const char* const kTooLarge;

} // namespace pagebell
