#pragma once

#include "store/OsError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pagebell {

class OsFolder;

// What the system says of an open file.
struct OsFileFacts {
    std::uintmax_t size = 0;
    bool regular = false; // a regular file, not a folder, pipe or device
};

// A file opened through the operating system, closed when it goes away. A call that a signal
// interrupts is made again; a failure is the system's error.
class OsFile {
public:
    OsFile() = default;
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    ~OsFile();

    static OsFile OpenToRead(const std::filesystem::path& path, OsError& error);
    // As OpenToRead, but a pipe or a device with nothing to give yet is not waited on.
    static OsFile OpenToReadWithoutWaiting(const std::filesystem::path& path, OsError& error);
    // A new file for writing, open to its owner alone, named `stem` followed by characters
    // that no file in its folder has; `stem` is given the whole name.
    static OsFile CreateUnique(std::filesystem::path& stem, OsError& error);

    bool IsOpen() const { return handle_ != kNone; }
    OsError Facts(OsFileFacts& facts) const;
    // Up to `room` bytes into `into`; `got` is 0 at the end of the file.
    OsError Read(char* into, std::size_t room, std::size_t& got);
    OsError WriteAll(std::string_view bytes);
    OsError SetPermissions(std::filesystem::perms permissions);
    // Returns once the file's bytes are on the disk.
    OsError FlushToDisk();
    // Closes the file now; a write the system put off may fail only here.
    OsError Close();

private:
    friend class OsFolder;
    explicit OsFile(std::intptr_t handle) : handle_(handle) {}

    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone; // the system's handle of the open file
};

// The permissions of the file at `path` (a symbolic link followed); empty when there is none.
std::optional<std::filesystem::perms> PermissionsOf(const std::filesystem::path& path);

// The permissions a program's new file gets on this system: on Linux, read and write for all
// less what the user's umask withholds (rw------- for a umask of 077).
std::filesystem::perms NewFilePermissions();

// The file that `path` names once every symbolic link on the way is followed: `path` itself
// when it is no link, or when the links go round or deeper than the system follows them.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// Renames `from` to `to` in one step, replacing any file named `to`.
OsError ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file if it can; nothing is said when it cannot.
void RemoveFile(const std::filesystem::path& path);

// Puts the folder's list of names on the disk, a rename in it included, if it can.
void FlushFolder(const std::filesystem::path& folder);

} // namespace pagebell
