#include "platform/linux/XdgPaths.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/ProgramFolderCopy.h"
#include "store/FavoritesHarvest.h"
#include "store/FileIo.h"
#include "store/PathText.h"
#include "store/posix/UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PAGEBELL_APP_ID
#error "PAGEBELL_APP_ID must name the program's menu entry"
#endif

namespace pagebell {
namespace {

std::filesystem::path FromQt(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

} // namespace

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : FromQt(QDir::homePath());
}

std::filesystem::path XdgBaseFolder(const char* variable, const std::filesystem::path& fallback) {
    const char* value = std::getenv(variable);
    // A relative or empty value is passed over: "data" gives the fallback, "/srv/data" is taken.
    return value && *value == '/' ? std::filesystem::path(value) : fallback;
}

namespace {

bool InstalledWithMenuEntry(const std::filesystem::path& programFolder) {
    // With an error_code the check does not throw; a path that cannot be examined counts as no
    // menu entry.
    std::error_code ignored;
    // For /usr/bin this looks in /usr/share/applications.
    return programFolder.filename() == "bin" &&
           std::filesystem::is_regular_file(programFolder.parent_path() / "share/applications" /
                                                PAGEBELL_APP_ID ".desktop",
                                            ignored);
}

// What the program keeps in its data folder. Another user who could write any of them, or
// plant one, could choose the pages that open in this user's browser or keep the program from
// starting.
constexpr const char* kDataFileNames[] = {
    "url.dat", "info.pb", kFavoritesInstallFileName, ".pagebell.lock", "pagebell.json",
    "history.jsonl",
};

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// Who may own a folder and files trusted with the user's entries. A folder the user cannot
// write to may have been installed by root.
enum class Owners { kUser, kUserOrRoot };

bool OwnedBy(uid_t owner, Owners owners) {
    return owner == ::geteuid() || (owners == Owners::kUserOrRoot && owner == 0);
}

// The folder and each of the program's files in it belong to the user and nobody else may
// write to them (a sticky world-writable folder and a group's share are not the user's own).
bool ClosedToOthers(const std::filesystem::path& folder, Owners owners) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        !OwnedBy(info.st_uid, owners) || (info.st_mode & kOthersWrite) != 0) {
        return false;
    }
    for (const char* name : kDataFileNames) {
        if (::lstat((folder / name).c_str(), &info) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            return false;
        }
        if (!OwnedBy(info.st_uid, owners) ||
            (!S_ISLNK(info.st_mode) && (info.st_mode & kOthersWrite))) {
            return false;
        }
    }
    return true;
}

bool HoldsUrlDat(const std::filesystem::path& folder) {
    struct stat info {};
    return ::lstat((folder / "url.dat").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A program run where it was built: its folder is thrown away with the build (a clean, a new
// checkout), so the user's entries must not live there.
bool BuildFolder(const std::filesystem::path& programFolder) {
    std::error_code ignored;
    return std::filesystem::exists(programFolder / "CMakeCache.txt", ignored);
}

// What a read-only portable copy has beside url.dat; url.dat goes last, so that a data folder
// holding url.dat holds everything that came with it.
constexpr const char* kSideFileNames[] = {"info.pb", "pagebell.json", kFavoritesInstallFileName};

bool WriteWhole(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The whole of a regular file that belongs to the user or root and nobody else may write to;
// empty when it is anything else or cannot be read. A pipe is not waited on.
std::optional<std::string> ReadTrustedFile(const std::filesystem::path& path) {
    const UniqueFd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!in || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !OwnedBy(info.st_uid, Owners::kUserOrRoot) || (info.st_mode & kOthersWrite) != 0 ||
        static_cast<std::uintmax_t>(info.st_size) > FileReader::kLargestFile) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

enum class Replace { kAnyFile, kNone };

// Through a temporary file open to the user alone, flushed before it takes the name.
bool WriteCopy(const std::filesystem::path& target, const std::string& bytes, Replace replace) {
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".copy-XXXXXX")).string();
    const UniqueFd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!out) {
        return false;
    }
    bool written = ::fchmod(out.Get(), S_IRUSR | S_IWUSR) == 0 && WriteWhole(out.Get(), bytes) &&
                   ::fsync(out.Get()) == 0;
    if (written) {
        written = replace == Replace::kAnyFile
                      ? ::rename(temporary.c_str(), target.c_str()) == 0
                      : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(),
                                    RENAME_NOREPLACE) == 0 ||
                            ((errno == EINVAL || errno == ENOSYS) &&
                             ::link(temporary.c_str(), target.c_str()) == 0);
    }
    ::unlink(temporary.c_str()); // gone after a rename; after a link, the target keeps it
    return written;
}

void FlushFolder(const std::filesystem::path& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        ::fsync(fd.Get());
    }
}

// False when the entries could not be copied; true once `to` holds a url.dat.
bool CopyProgramFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const char* name : kSideFileNames) {
        if (const auto bytes = ReadTrustedFile(from / name)) {
            WriteCopy(to / name, *bytes, Replace::kAnyFile); // url.dat is what must not be lost
        }
    }
    const auto entries = ReadTrustedFile(from / "url.dat");
    if (!entries || !WriteCopy(to / "url.dat", *entries, Replace::kNone)) {
        struct stat info {};
        return ::lstat((to / "url.dat").c_str(), &info) == 0; // another start copied it first
    }
    FlushFolder(to);
    try {
        WriteFileAtomically(to / kCopiedFromFileName, Utf8FromPath(from));
    } catch (const std::exception&) {
        // the entries are there; only the note of where they came from is missing
    }
    return true;
}

} // namespace

FolderAccess AccessTo(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0 ? FolderAccess::kWritable : FolderAccess::kReadOnly;
}

DataFolderChoice ChooseDataFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataHome) {
    return ChooseDataFolder(programFolder, dataHome,
                            programFolder.empty() ? FolderAccess::kReadOnly
                                                  : AccessTo(programFolder));
}

DataFolderChoice ChooseDataFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataHome, FolderAccess access) {
    const std::filesystem::path userFolder = dataHome / "pagebell";
    if (programFolder.empty() || InstalledWithMenuEntry(programFolder) ||
        BuildFolder(programFolder)) {
        return {userFolder, false, {}};
    }
    if (access == FolderAccess::kWritable) {
        if (ClosedToOthers(programFolder, Owners::kUser)) {
            return {programFolder, false, {}};
        }
        return {userFolder, true, {}};
    }
    if (!HoldsUrlDat(programFolder)) {
        return {userFolder, false, {}};
    }
    if (ClosedToOthers(programFolder, Owners::kUserOrRoot)) {
        return {userFolder, false, programFolder};
    }
    // Its entries are not used, and the user is told why.
    return {userFolder, true, {}};
}

std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& dataHome) {
    return ChooseDataFolder(programFolder, dataHome).folder;
}

void MakeDataFolder(const std::filesystem::path& folder) {
    std::error_code ignored; // a folder that cannot be made is reported when url.dat is saved
    std::filesystem::create_directories(folder.parent_path(), ignored);
    ::mkdir(folder.c_str(), S_IRWXU);
}

// A url.dat already in the data folder was written there after the copy, or by a later
// version of the program: it is the newer one, and is kept.
std::filesystem::path PrepareDataFolder(const DataFolderChoice& choice) {
    MakeDataFolder(choice.folder);
    if (choice.copyFrom.empty()) {
        return choice.folder;
    }
    struct stat info {};
    if (::lstat((choice.folder / "url.dat").c_str(), &info) == 0) {
        return choice.folder;
    }
    if (errno == ENOENT && CopyProgramFiles(choice.copyFrom, choice.folder)) {
        return choice.folder;
    }
    return choice.copyFrom;
}

std::filesystem::path XdgPaths::ExecutablePath() const {
    return FromQt(QCoreApplication::applicationFilePath());
}

DataFolderChoice XdgPaths::Choice() const {
    return ChooseDataFolder(ExecutablePath().parent_path(),
                            XdgBaseFolder("XDG_DATA_HOME", HomeFolder() / ".local/share"));
}

std::filesystem::path XdgPaths::DataFolder() const {
    std::call_once(prepared_, [this] { dataFolder_ = PrepareDataFolder(Choice()); });
    MakeDataFolder(dataFolder_); // made again if it went while the program runs
    return dataFolder_;
}

std::filesystem::path XdgPaths::ProgramFolderOpenToOthers() const {
    const DataFolderChoice choice = Choice();
    return choice.programFolderOpenToOthers ? ExecutablePath().parent_path()
                                            : std::filesystem::path();
}

std::filesystem::path XdgPaths::TempFolder() const {
    return FromQt(QDir::tempPath());
}

std::filesystem::path XdgPaths::StartupFolder() const {
    // The folder is only named here, not created.
    return XdgBaseFolder("XDG_CONFIG_HOME", HomeFolder() / ".config") / "autostart";
}

std::filesystem::path XdgPaths::FavoritesFolder() const {
    return HomeFolder() / "Favorites";
}

} // namespace pagebell
