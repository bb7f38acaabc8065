/*
 * Opens folders as directory streams and lists them, reaching subfolders and files by name
 * relative to the open descriptor, so that a folder renamed meanwhile is still the one used. Open
 * and OpenSubfolder pass a fresh descriptor to Adopt, which either hands it to the stream or
 * closes it. The other methods go through handle_ unchecked and so need a folder that opened
 * successfully.
 */
#include "store/OsFolder.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagebell {

// Owns the stream, and through it the descriptor: closedir closes both, so the number from Fd()
// must not be closed separately.
struct OsFolder::Handle {
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (dir) {
            ::closedir(dir);
        }
    }

    int Fd() const { return ::dirfd(dir); }

    DIR* dir = nullptr;
};

namespace {

// Reads the open folder `fd` through `dir`, taking the descriptor; false with the error when
// it cannot.
bool Adopt(int fd, DIR*& dir, OsError& error) {
    if (fd < 0) {
        // errno still comes from the caller's open, so nothing that could change it may run
        // between that call and this one.
        error = {errno};
        return false;
    }
    dir = ::fdopendir(fd);
    if (!dir) {
        // Saved before close, which may set errno itself. A failed fdopendir leaves the descriptor
        // with the caller.
        error = {errno};
        ::close(fd);
        return false;
    }
    error = {};
    return true;
}

} // namespace

OsFolder::OsFolder() = default;
OsFolder::OsFolder(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
OsFolder::OsFolder(OsFolder&& other) noexcept = default;
OsFolder& OsFolder::operator=(OsFolder&& other) noexcept = default;
// Defined here, where Handle is complete, because unique_ptr must see the whole type to delete it.
OsFolder::~OsFolder() = default;

OsFolder OsFolder::Open(const std::filesystem::path& path, OsError& error) {
    // Allocated before the open, so that a throwing allocation cannot leak a descriptor.
    auto handle = std::make_unique<Handle>();
    if (!Adopt(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), handle->dir, error)) {
        return {};
    }
    return OsFolder(std::move(handle));
}

OsFolder OsFolder::OpenSubfolder(const std::string& name, OsError& error) const {
    auto handle = std::make_unique<Handle>();
    const int fd =
        ::openat(handle_->Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (!Adopt(fd, handle->dir, error)) {
        return {};
    }
    return OsFolder(std::move(handle));
}

OsFile OsFolder::OpenToReadWithoutWaiting(const std::string& name, OsError& error) const {
    // Links are followed here, which matches List reporting a link to a regular file as
    // kRegularFile.
    const int fd = ::openat(handle_->Fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    error = fd < 0 ? OsError{errno} : OsError{};
    return OsFile(fd);
}

// Appends to `entries` without clearing it, and keeps what was read before a failure. The stream
// is not rewound, so a second call goes on from where the first stopped.
OsError OsFolder::List(std::vector<FolderEntry>& entries) const {
    DIR* const dir = handle_->dir;
    const int fd = handle_->Fd();
    // readdir tells its end from a failure by errno alone, and the fstatat below may leave
    // one behind (a broken link), so errno is cleared before each call.
    for (errno = 0; const dirent* entry = ::readdir(dir); errno = 0) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        EntryKind kind = EntryKind::kOtherFile;
        if (entry->d_type == DT_DIR) {
            kind = EntryKind::kFolder;
        } else if (entry->d_type == DT_REG) {
            kind = EntryKind::kRegularFile;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // The entry type alone does not settle these: a link needs its target's type, and some
            // file systems report DT_UNKNOWN. A broken link fails the second fstatat and stays
            // kOtherFile.
            struct stat lnk {};
            struct stat target {};
            const bool link = ::fstatat(fd, entry->d_name, &lnk, AT_SYMLINK_NOFOLLOW) == 0 &&
                              S_ISLNK(lnk.st_mode);
            if (::fstatat(fd, entry->d_name, &target, 0) == 0) {
                if (S_ISDIR(target.st_mode)) {
                    kind = link ? EntryKind::kLinkToFolder : EntryKind::kFolder;
                } else if (S_ISREG(target.st_mode)) {
                    kind = EntryKind::kRegularFile;
                }
            }
        }
        // The name is copied because the next readdir may overwrite the entry it points into.
        entries.push_back({std::string(name), kind});
    }
    return {errno};
}

} // namespace pagebell
