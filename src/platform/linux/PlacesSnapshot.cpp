#include "platform/linux/PlacesSnapshot.h"

#include "platform/linux/ProfileFile.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 5;
// The database header is 100 bytes; the log's, 32.
constexpr std::size_t kHeadBytes = 100;

// What tells one state of a file from another, or that it is not there.
struct Mark {
    // The defaults describe an absent file, so two absent marks are equal and a companion that
    // appears during copying makes them differ.
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    std::string head;

    bool operator==(const Mark& other) const {
        return present == other.present && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec &&
               head == other.head;
    }
};

struct Source {
    fs::path path;
    std::string name; // of the copy
    ProfileFile file;
    Mark mark;
};

// "「places.sqlite」: the reason".
std::string About(const fs::path& path, const QString& why) {
    return QCoreApplication::translate("PlacesSnapshot", "「%1」: %2")
        .arg(QString::fromStdString(path.filename().string()), why)
        .toStdString();
}

std::string NoCopy(int error) {
    return QCoreApplication::translate("PlacesSnapshot", "写しを作れません: %1")
        .arg(QString::fromLocal8Bit(std::strerror(error)))
        .toStdString();
}

Mark MarkOf(const ProfileFile& file) {
    // The metadata was taken by OpenProfileFile from the open descriptor, so it describes the very
    // file whose first bytes are read next.
    Mark mark{true,
              file.info.st_dev,
              file.info.st_ino,
              file.info.st_size,
              file.info.st_mtim,
              file.info.st_ctim,
              std::string(kHeadBytes, '\0')};
    const ssize_t got = ::pread(file.fd.Get(), mark.head.data(), kHeadBytes, 0);
    // A file shorter than 100 bytes keeps only what was read; an emptied log has an empty head.
    mark.head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return mark;
}

// The file opened and marked; absent (for a companion) is a state too. The reason in `why`
// when it is there and cannot be read.
Source Open(const fs::path& path, std::string name, bool mayBeAbsent, std::string& why) {
    Source source{path, std::move(name), OpenProfileFile(path, kPlacesLimit), {}};
    if (source.file.why.empty()) {
        source.mark = MarkOf(source.file);
    } else if (!(mayBeAbsent && source.file.error == ENOENT)) {
        why = About(path, QString::fromStdString(source.file.why));
    }
    return source;
}

std::string CopyFile(const Source& source, const fs::path& into) {
    ::unlink(into.c_str());
    const UniqueFd out(
        ::open(into.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out) {
        return NoCopy(errno);
    }
    std::vector<char> buffer(1 << 20);
    std::uintmax_t total = 0;
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(source.file.fd.Get(), buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return About(source.path, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (got == 0) {
            return {};
        }
        offset += got;
        if ((total += static_cast<std::uintmax_t>(got)) > kPlacesLimit) {
            return About(source.path, QCoreApplication::translate("ProfileFile", kTooLarge));
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out.Get(), buffer.data() + written,
                                        static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                return NoCopy(errno);
            }
            written += put;
        }
    }
}

} // namespace

std::string CopyPlacesAsOneState(const fs::path& places, const fs::path& folder,
                                 const AfterCopying& afterCopying) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) {
            // A checkpoint takes moments; give it them.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        }
        std::string why;
        std::vector<Source> sources;
        sources.push_back(Open(places, "places.sqlite", false, why));
        for (const char* suffix : kPlacesCompanions) {
            if (why.empty()) {
                sources.push_back(Open(places.string() + suffix,
                                       std::string("places.sqlite") + suffix, true, why));
            }
        }
        if (!why.empty()) {
            return why;
        }
        for (const Source& source : sources) {
            const fs::path copy = folder / source.name;
            if (!source.mark.present) {
                ::unlink(copy.c_str()); // left from an earlier attempt
                continue;
            }
            if (why = CopyFile(source, copy); !why.empty()) {
                return why;
            }
            if (afterCopying) {
                afterCopying(copy);
            }
        }
        bool settled = true;
        for (const Source& source : sources) {
            std::string ignored;
            const Source again = Open(source.path, source.name, true, ignored);
            settled = settled && again.mark == source.mark;
        }
        if (settled) {
            return {};
        }
    }
    return QCoreApplication::translate("PlacesSnapshot",
                                       "書き込みが続いていて、変更の途中でない写しを作れません")
        .toStdString();
}

} // namespace pagebell
