/*
 * Wraps a POSIX descriptor in an object that closes it once, and adds the path calls needed to
 * replace a file. Failures come back as errno values in an OsError, which is left empty on
 * success. A new file goes through CreateUnique, WriteAll and SetPermissions on the open
 * descriptor. For a save to survive a crash, FlushToDisk belongs before ReplaceFile and
 * FlushFolder after it, since the rename is stored in the folder and not in the file.
 */
#include "store/OsFile.h"

#include "store/posix/UniqueFd.h"
#include "store/posix/WriteAll.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagebell {
namespace {

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// The error of a call that returns 0 when it succeeds.
OsError ErrorOf(int result) {
    return result != 0 ? OsError{errno} : OsError{};
}

} // namespace

OsFile::OsFile(OsFile&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    // The inner exchange empties `other`, the outer one installs its handle, and `old` closes the
    // previous one on return. Moving an object onto itself keeps its handle, since `old` then
    // holds kNone.
    OsFile old(std::exchange(handle_, std::exchange(other.handle_, kNone)));
    return *this;
}

OsFile::~OsFile() {
    if (IsOpen()) {
        ::close(Fd(handle_));
    }
}

OsFile OsFile::OpenToRead(const std::filesystem::path& path, OsError& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    error = fd < 0 ? OsError{errno} : OsError{};
    return OsFile(fd);
}

OsFile OsFile::OpenToReadWithoutWaiting(const std::filesystem::path& path, OsError& error) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once instead of blocking.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    error = fd < 0 ? OsError{errno} : OsError{};
    return OsFile(fd);
}

OsFile OsFile::CreateUnique(std::filesystem::path& stem, OsError& error) {
    std::string name = stem.string() + "XXXXXX";
    // mkostemp overwrites the six X's in place, so it needs a writable copy; the file starts
    // readable and writable by its owner alone.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    // errno is taken before the assignment to `stem`, which may allocate and change it.
    error = fd < 0 ? OsError{errno} : OsError{};
    stem = name;
    return OsFile(fd);
}

OsError OsFile::Facts(OsFileFacts& facts) const {
    struct stat info {};
    if (::fstat(Fd(handle_), &info) != 0) {
        return {errno};
    }
    facts.size = info.st_size > 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    facts.regular = S_ISREG(info.st_mode);
    return {};
}

OsError OsFile::Read(char* into, std::size_t room, std::size_t& got) {
    got = 0;
    for (;;) {
        // One successful read may bring fewer bytes than `room`; with room to fill, no error and
        // `got` at 0 mean the end of the file.
        const ssize_t read = ::read(Fd(handle_), into, room);
        if (read >= 0) {
            got = static_cast<std::size_t>(read);
            return {};
        }
        if (errno != EINTR) {
            return {errno};
        }
    }
}

OsError OsFile::WriteAll(std::string_view bytes) {
    // No deadline is passed, so a full non-blocking descriptor is a failure here.
    return {pagebell::WriteAll(Fd(handle_), bytes, Sink::kFile)};
}

OsError OsFile::SetPermissions(std::filesystem::perms permissions) {
    return ErrorOf(::fchmod(Fd(handle_), static_cast<mode_t>(permissions)));
}

OsError OsFile::FlushToDisk() {
    return ErrorOf(::fsync(Fd(handle_)));
}

OsError OsFile::Close() {
    // The handle is given up before the result is known, so the destructor cannot close the same
    // number again after a failed close.
    return ErrorOf(::close(Fd(std::exchange(handle_, kNone))));
}

std::optional<std::filesystem::perms> PermissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // The mask drops the file type and keeps the set-id and sticky bits: 0100644 becomes 0644.
    return static_cast<std::filesystem::perms>(info.st_mode & 07777);
}

namespace {

// The process's umask, read where the system shows it without changing it.
std::optional<mode_t> UmaskShown() {
    const UniqueFd status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (!status) {
        return std::nullopt;
    }
    char text[4096];
    const ssize_t length = ::read(status.Get(), text, sizeof text - 1);
    if (length <= 0) {
        return std::nullopt;
    }
    text[length] = '\0';
    // The leading newline ties the match to the start of a line; with it the label is the 7
    // characters skipped below.
    const char* line = std::strstr(text, "\nUmask:");
    if (!line) {
        return std::nullopt;
    }
    char* end = nullptr;
    // Base 8, so "0022" reads as 022; `end` stays at the start when no digits follow.
    const unsigned long mask = std::strtoul(line + 7, &end, 8);
    return end != line + 7 ? std::optional<mode_t>(static_cast<mode_t>(mask & 0777))
                           : std::nullopt;
}

} // namespace

std::filesystem::perms NewFilePermissions() {
    std::optional<mode_t> mask = UmaskShown();
    if (!mask) {
        // umask() tells the old mask only by setting a new one, so it is put back at once; 077
        // keeps files created in between private.
        mask = ::umask(077);
        ::umask(*mask);
    }
    // With a mask of 022 this gives 0644.
    return static_cast<std::filesystem::perms>(0666 & ~*mask);
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    constexpr int kMostLinks = 40; // as the system follows them
    std::filesystem::path at = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        // Anything that is no link ends the walk, even a missing name, so a broken link yields the
        // path its target would have.
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return at;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        // readlink cuts a long target without saying so; a full buffer therefore counts as a
        // failure.
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return path;
        }
        target.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(target);
        // A relative target counts from the link's own folder: /a/link to ../b/f becomes
        // /a/../b/f.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return path;
}

OsError ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename swaps the name in one step, but fails when the two paths lie on different file
    // systems.
    return ErrorOf(std::rename(from.c_str(), to.c_str()));
}

void RemoveFile(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

void FlushFolder(const std::filesystem::path& folder) {
    const UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) {
        ::fsync(directory.Get());
    }
}

} // namespace pagebell
