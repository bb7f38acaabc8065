#include "store/FileIo.h"

#include "store/StoreError.h"
#include "store/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pagebell {
namespace {

// The user reads these: the common causes in the program's language, the rest as the
// system words them.
std::string Describe(int error) {
    switch (error) {
    case ENOSPC:
        return "ディスクの空き容量が足りません";
    case EDQUOT:
        return "ディスクの使用量の上限に達しました";
    case EFBIG:
        return "ファイルが大きすぎます";
    case EACCES:
    case EPERM:
        return "アクセスが許可されていません";
    case EROFS:
        return "読み取り専用の場所です";
    default:
        return std::strerror(error);
    }
}

// 0 on success, else the errno of the failing call.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// The new file keeps the permissions of the one it replaces.
mode_t ModeFor(const std::filesystem::path& path) {
    struct stat old {};
    return ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
}

} // namespace

FileReader::FileReader(const std::filesystem::path& path)
    : path_(path), file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (!file_) {
        throw FileAccessError("ファイル「" + path.string() + "」を開けません: " + Describe(errno));
    }
    struct stat info {};
    if (::fstat(file_.Get(), &info) == 0 && info.st_size > 0) {
        sizeAtOpen_ = static_cast<std::size_t>(info.st_size);
    }
}

std::size_t FileReader::Read(char* into, std::size_t room) {
    while (true) {
        const ssize_t got = ::read(file_.Get(), into, room);
        if (got >= 0) {
            read_ += static_cast<std::size_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw FileAccessError("ファイル「" + path_.string() +
                                  "」を読み込めません: " + Describe(errno));
        }
    }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    FileReader file(path);
    // Read straight into a string of the file's size; keep reading in case it grows meanwhile.
    std::string bytes(file.SizeAtOpen(), '\0');
    std::size_t filled = 0;
    // Bytes beyond the stated size (a file that grows meanwhile) are read here first, so the
    // usual end of the file costs no second buffer and no copy of the whole file.
    char spare[4096];
    while (true) {
        const bool full = filled == bytes.size();
        const std::size_t got = full ? file.Read(spare, sizeof spare)
                                     : file.Read(bytes.data() + filled, bytes.size() - filled);
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        if (full) {
            bytes.append(spare, got);
            bytes.resize(std::max(bytes.size(), bytes.capacity()));
        }
        filled += got;
    }
}

std::string ReadRegularFileStart(const std::filesystem::path& path, std::size_t limit) {
    const auto fail = [&](int error) {
        throw StoreError("ファイル「" + path.string() + "」を読み込めません: " + Describe(error));
    };
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        fail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        fail(EINVAL);
    }
    std::string bytes(std::min(limit, static_cast<std::size_t>(info.st_size)), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(errno);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string temporary = (folder / name).string();
    const auto fail = [&](int error) {
        throw StoreError("ファイル「" + path.string() + "」を保存できません: " + Describe(error) +
                         "。元のファイルはそのまま残っています。");
    };
    UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        fail(errno);
    }
    int error = WriteAll(file.Get(), bytes);
    if (error == 0 && (::fchmod(file.Get(), ModeFor(path)) != 0 || ::fsync(file.Get()) != 0)) {
        error = errno;
    }
    if (error == 0 && ::close(file.Release()) != 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail(error);
    }
    // Make the rename itself durable; a failure here loses nothing already on disk.
    UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) {
        ::fsync(directory.Get());
    }
}

} // namespace pagebell
