/*
 * Makes, locks and removes the folders that hold copies of a browser's database. Make creates the
 * base folder if need be, has OpenPrivateFolder vet it, then makes a fresh subfolder and keeps an
 * flock on it in the returned object. RemoveAbandonedCopies walks the same base and tries to
 * delete the subfolders whose lock it can take. Locking and deleting go together: the clean-up
 * holds the lock while it deletes, and Make checks after locking that its folder survived.
 */
#include "platform/linux/PlacesScratch.h"

#include "platform/linux/SocketFolder.h"

#include <QCoreApplication>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 3;

// What the system says of an errno, taken before anything else can change it.
QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The base folder open, once it is known to be the user's own and private; else no descriptor
// and the reason in `why`.
UniqueFd OpenPrivateFolder(const fs::path& base, std::string& why) {
    UniqueFd folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!folder || ::fstat(folder.Get(), &info) != 0) {
        const int error = errno;
        why = QCoreApplication::translate("PlacesScratch", "一時フォルダ「%1」を開けません: %2")
                  .arg(QString::fromStdString(base.string()), Reason(error))
                  .toStdString();
        return {};
    }
    // Any right for group or others is refused: 0750 & 077 leaves 050, while 0700 leaves 0. The
    // check is made on the open descriptor, so it speaks of the very folder that later calls reach
    // through it.
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        why = QCoreApplication::translate("PlacesScratch",
                                          "一時フォルダ「%1」は他のユーザーも使える場所です")
                  .arg(QString::fromStdString(base.string()))
                  .toStdString();
        return {};
    }
    return folder;
}

// A copy folder's lock when nobody holds it, else none.
UniqueFd TryLock(int base, const char* name) {
    // An flock belongs to the open file, not to the process, so this fresh openat conflicts with a
    // lock that Make holds even in the same program.
    UniqueFd folder(::openat(base, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder && ::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0) {
        return {};
    }
    return folder;
}

} // namespace

fs::path PlacesScratchBase(const fs::path& root) {
    if (root.empty()) {
        const std::optional<std::string> cache = PrivateCacheFolder();
        return cache ? fs::path(*cache) / "places" : fs::path();
    }
    return root / ("pagebell-places-" + std::to_string(::geteuid()));
}

void RemoveAbandonedCopies(const fs::path& root) {
    const fs::path base = PlacesScratchBase(root);
    struct stat info {};
    if (::lstat(base.c_str(), &info) != 0) {
        return; // no copy was ever made here
    }
    std::string why;
    const UniqueFd folder = OpenPrivateFolder(base, why);
    if (!folder) {
        return; // not ours to clean; Make refuses to use it
    }
    // closedir also closes the descriptor it was given, so the listing gets a duplicate and
    // `folder` stays open for the calls relative to it.
    DIR* listing = ::fdopendir(::dup(folder.Get()));
    if (!listing) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat entryInfo {};
        if (::fstatat(folder.Get(), entry->d_name, &entryInfo, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        // Make puts only folders here, so anything else is removed without asking for a lock; a
        // symbolic link goes itself, not its target.
        if (!S_ISDIR(entryInfo.st_mode)) {
            ::unlinkat(folder.Get(), entry->d_name, 0);
            continue;
        }
        if (const UniqueFd lock = TryLock(folder.Get(), entry->d_name)) {
            std::error_code ignored;
            fs::remove_all(base / entry->d_name, ignored);
        }
    }
    ::closedir(listing);
}

std::unique_ptr<PlacesScratch> PlacesScratch::Make(const fs::path& root, std::string& why) {
    const fs::path base = PlacesScratchBase(root);
    if (base.empty()) {
        why = QCoreApplication::translate("PlacesScratch", "一時フォルダを作れません").toStdString();
        return nullptr;
    }
    // A base that already exists is fine at this point; OpenPrivateFolder below decides whether it
    // may be used.
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        why = QCoreApplication::translate("PlacesScratch", "一時フォルダ「%1」を作れません: %2")
                  .arg(QString::fromStdString(base.string()), Reason(error))
                  .toStdString();
        return nullptr;
    }
    const UniqueFd folder = OpenPrivateFolder(base, why);
    if (!folder) {
        return nullptr;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = (base / "copy-XXXXXX").string();
        if (!::mkdtemp(name.data())) {
            const int error = errno;
            why = QCoreApplication::translate("PlacesScratch", "一時フォルダを作れません: %1")
                      .arg(Reason(error))
                      .toStdString();
            return nullptr;
        }
        const fs::path made = name;
        UniqueFd lock(::openat(folder.Get(), made.filename().c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // Another program's clean-up may have taken the new folder for abandoned before it
        // was locked: it is only ours when it is still there once locked.
        struct stat locked {
        }, there{};
        // This flock waits, so a clean-up holding the folder finishes first; the name is then gone
        // and fstatat fails. Should the name lead to another folder by now, inode or device
        // differ. Either way the next attempt starts with a new name.
        if (lock && ::flock(lock.Get(), LOCK_EX) == 0 && ::fstat(lock.Get(), &locked) == 0 &&
            ::fstatat(folder.Get(), made.filename().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            locked.st_ino == there.st_ino && locked.st_dev == there.st_dev) {
            return std::unique_ptr<PlacesScratch>(new PlacesScratch(made, std::move(lock)));
        }
    }
    why = QCoreApplication::translate("PlacesScratch", "一時フォルダを作れません").toStdString();
    return nullptr;
}

// The body runs before lock_ is destroyed, so the folder stays locked while it is being deleted.
PlacesScratch::~PlacesScratch() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace pagebell
