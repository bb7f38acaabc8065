#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace pagebell {

// Firefox's database is read whole; its history expiration keeps it in the tens of megabytes,
// so this leaves room for ten times the largest real one while bounding what a copy may put
// in the temporary folder. The same holds for the write-ahead log, which Firefox checkpoints
// at a few megabytes.
constexpr std::uintmax_t kPlacesLimit = std::uintmax_t{1} << 30;

// The files that hold changes beside the database: a write-ahead log or a rollback journal.
inline constexpr const char* kPlacesCompanions[] = {"-wal", "-journal"};

// Called after each file is copied, with the copy's path (a seam for tests).
using AfterCopying = std::function<void(const std::filesystem::path& copy)>;

// Copies places.sqlite and its write-ahead log or rollback journal into `folder` as one state:
// Firefox may checkpoint the log into the database (and empty the log) between the copy of one
// and that of the other, and a database from before with a log from after loses what was
// checkpointed. So each file is looked at (device, inode, size, change times and its first
// bytes, where the log keeps its checkpoint count and salts) when it is opened, and again once
// all are copied; only when nothing changed is the copy one state, else it is made again, a
// few times, before giving up. Only regular files within kPlacesLimit are copied. Returns why
// no copy could be made, or nothing.
std::string CopyPlacesAsOneState(const std::filesystem::path& places,
                                 const std::filesystem::path& folder,
                                 const AfterCopying& afterCopying = {});

} // namespace pagebell
