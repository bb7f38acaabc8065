#include "platform/linux/ProfileFile.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pagebell {

const char* const kNotAFile = QT_TRANSLATE_NOOP("ProfileFile", "ファイルではありません");
const char* const kTooLarge = QT_TRANSLATE_NOOP("ProfileFile", "大きすぎます");

namespace {

std::string Translated(const char* reason) {
    return QCoreApplication::translate("ProfileFile", reason).toStdString();
}

} // namespace

ProfileFile OpenProfileFile(const std::filesystem::path& path, std::uintmax_t limit) {
    ProfileFile file;
    const auto fail = [&](int error, std::string why) {
        file.fd = UniqueFd();
        file.error = error;
        file.why = std::move(why);
        return std::move(file);
    };
    // Symbolic links are followed (a profile may well be linked in from elsewhere); what
    // they lead to must be a regular file. Looking before opening spares a device the open;
    // the open never waits for a FIFO's writer, and what was opened is looked at again, in
    // case the name changed hands in between.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        return fail(errno, std::strerror(errno));
    }
    if (!S_ISREG(before.st_mode)) {
        return fail(0, Translated(kNotAFile));
    }
    file.fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.fd) {
        return fail(errno, std::strerror(errno));
    }
    if (::fstat(file.fd.Get(), &file.info) != 0) {
        return fail(errno, std::strerror(errno));
    }
    if (!S_ISREG(file.info.st_mode)) {
        return fail(0, Translated(kNotAFile));
    }
    if (static_cast<std::uintmax_t>(file.info.st_size) > limit) {
        return fail(EFBIG, Translated(kTooLarge));
    }
    // Non-blocking means nothing for a regular file's reads; cleared all the same.
    ::fcntl(file.fd.Get(), F_SETFL, ::fcntl(file.fd.Get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::string ReadProfileFile(const std::filesystem::path& path, std::uintmax_t limit,
                            std::string& why, int* error) {
    ProfileFile file = OpenProfileFile(path, limit);
    const auto fail = [&](int number, std::string reason) {
        why = std::move(reason);
        if (error) {
            *error = number;
        }
        return std::string();
    };
    if (!file.why.empty()) {
        return fail(file.error, file.why);
    }
    // Read to the end, not to the size seen: the file may grow while it is read, up to the limit.
    std::string bytes(static_cast<std::size_t>(file.info.st_size), '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (bytes.size() > limit) {
                return fail(EFBIG, Translated(kTooLarge));
            }
            bytes.resize(bytes.size() + 65536);
        }
        const ssize_t got = ::read(file.fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fail(errno, std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit) {
        return fail(EFBIG, Translated(kTooLarge));
    }
    bytes.resize(filled);
    why.clear();
    return bytes;
}

} // namespace pagebell
