/*
 * Moves whole files with bare system calls: a read into one buffer, a plain overwrite, and a
 * replacement through a temporary file and rename. Check turns failures into std::system_error
 * naming the step; closing a descriptor that was only read goes unchecked.
 */
#include "RawFileIo.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace pagebell::raw {
namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Must directly follow the system call, because Fail reads errno and a call in between may change
// it.
void Check(bool ok, const char* what) {
    if (!ok) {
        Fail(what);
    }
}

// write may take fewer bytes than offered, so each turn drops what was taken and offers the rest.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        Check(written >= 0, "write");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::unique_ptr<char[]> ReadFile(const std::filesystem::path& path, std::size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "open");
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t part = ::read(fd, buffer.get() + got, size - got);
        Check(part > 0, "read");
        got += static_cast<std::size_t>(part);
    }
    ::close(fd);
    return buffer;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0, "open");
    WriteAll(fd, bytes);
    Check(::close(fd) == 0, "close");
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string temporary = path.parent_path() / name;
    // For url.dat the template is .url.dat.XXXXXX; mkostemp replaces the X's in place, so
    // `temporary` then holds the name that rename needs.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    Check(fd >= 0, "mkostemp");
    WriteAll(fd, bytes);
    // The data must be on disk before the rename, or a crash could leave `path` naming incomplete
    // contents.
    Check(::fsync(fd) == 0, "fsync");
    Check(::close(fd) == 0, "close");
    Check(std::rename(temporary.c_str(), path.c_str()) == 0, "rename");
    // The new name lives in the folder, which needs its own fsync to survive a crash.
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check(folder >= 0, "open folder");
    Check(::fsync(folder) == 0, "fsync folder");
    ::close(folder);
}

} // namespace pagebell::raw
