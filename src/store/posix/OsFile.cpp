/*
 * Wraps a POSIX descriptor in an owner that can be moved, and adds helpers that work on paths. The
 * opening functions set error on success as well as on failure, so a caller can test it either
 * way. Writing and renaming do not force anything to disk; that is left to FlushToDisk and
 * FlushFolder.
 */
#include "store/OsFile.h"

#include "store/posix/UniqueFd.h"
#include "store/posix/WriteAll.h"

#include <cerrno>
#include <cstdio>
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
    // The other file is emptied first, then this one's former handle goes to old, which closes it
    // on return. Moving a file onto itself keeps its handle.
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
    // Without O_NONBLOCK, opening a FIFO that has no writer would block. The flag stays on the
    // descriptor for later reads too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    error = fd < 0 ? OsError{errno} : OsError{};
    return OsFile(fd);
}

OsFile OsFile::CreateUnique(std::filesystem::path& stem, OsError& error) {
    std::string name = stem.string() + "XXXXXX";
    // mkostemp overwrites the six X's in place and creates the file with access for its owner
    // only.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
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
        const ssize_t read = ::read(Fd(handle_), into, room);
        if (read >= 0) {
            // Zero bytes read is the end of the file, reported as success with got at 0.
            got = static_cast<std::size_t>(read);
            return {};
        }
        if (errno != EINTR) {
            return {errno};
        }
    }
}

OsError OsFile::WriteAll(std::string_view bytes) {
    return {pagebell::WriteAll(Fd(handle_), bytes, Sink::kFile)};
}

OsError OsFile::SetPermissions(std::filesystem::perms permissions) {
    return ErrorOf(::fchmod(Fd(handle_), static_cast<mode_t>(permissions)));
}

OsError OsFile::FlushToDisk() {
    return ErrorOf(::fsync(Fd(handle_)));
}

OsError OsFile::Close() {
    // handle_ is cleared before the result is known, so the destructor cannot close a number the
    // system may already have given to another file.
    return ErrorOf(::close(Fd(std::exchange(handle_, kNone))));
}

std::optional<std::filesystem::perms> PermissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // The mask drops the file type bits: 0100644 becomes 0644.
    return static_cast<std::filesystem::perms>(info.st_mode & 07777);
}

OsError ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename replaces an existing target in one step, but fails when the two paths are on
    // different file systems.
    return ErrorOf(std::rename(from.c_str(), to.c_str()));
}

void RemoveFile(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

void FlushFolder(const std::filesystem::path& folder) {
    // Syncing the folder makes a rename inside it last through a crash; a failure here is not
    // reported.
    const UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) {
        ::fsync(directory.Get());
    }
}

} // namespace pagebell
