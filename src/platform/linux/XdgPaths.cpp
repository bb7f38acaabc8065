#include "platform/linux/XdgPaths.h"

#include <QCoreApplication>
#include <QDir>

#include "store/FavoritesHarvest.h"

#include <cerrno>
#include <cstdlib>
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
    return value && *value == '/' ? std::filesystem::path(value) : fallback;
}

namespace {

bool InstalledWithMenuEntry(const std::filesystem::path& programFolder) {
    std::error_code ignored;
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

// The folder and each of the program's files in it belong to the user and nobody else may
// write to them (a sticky world-writable folder and a group's share are not the user's own).
bool ClosedToOthers(const std::filesystem::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & kOthersWrite) != 0) {
        return false;
    }
    for (const char* name : kDataFileNames) {
        if (::lstat((folder / name).c_str(), &info) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            return false;
        }
        if (info.st_uid != ::geteuid() || (!S_ISLNK(info.st_mode) && (info.st_mode & kOthersWrite))) {
            return false;
        }
    }
    return true;
}

// A program run where it was built: its folder is thrown away with the build (a clean, a new
// checkout), so the user's entries must not live there.
bool BuildFolder(const std::filesystem::path& programFolder) {
    std::error_code ignored;
    return std::filesystem::exists(programFolder / "CMakeCache.txt", ignored);
}

} // namespace

DataFolderChoice ChooseDataFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataHome) {
    if (!programFolder.empty() && !InstalledWithMenuEntry(programFolder) &&
        !BuildFolder(programFolder) && ::access(programFolder.c_str(), W_OK) == 0) {
        if (ClosedToOthers(programFolder)) {
            return {programFolder, false};
        }
        return {dataHome / "pagebell", true};
    }
    return {dataHome / "pagebell", false};
}

std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& dataHome) {
    return ChooseDataFolder(programFolder, dataHome).folder;
}

std::filesystem::path XdgPaths::ExecutablePath() const {
    return FromQt(QCoreApplication::applicationFilePath());
}

DataFolderChoice XdgPaths::Choice() const {
    return ChooseDataFolder(ExecutablePath().parent_path(),
                            XdgBaseFolder("XDG_DATA_HOME", HomeFolder() / ".local/share"));
}

void MakeDataFolder(const std::filesystem::path& folder) {
    std::error_code ignored; // a folder that cannot be made is reported when url.dat is saved
    std::filesystem::create_directories(folder.parent_path(), ignored);
    ::mkdir(folder.c_str(), S_IRWXU);
}

std::filesystem::path XdgPaths::DataFolder() const {
    const std::filesystem::path folder = Choice().folder;
    MakeDataFolder(folder);
    return folder;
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
    return XdgBaseFolder("XDG_CONFIG_HOME", HomeFolder() / ".config") / "autostart";
}

std::filesystem::path XdgPaths::FavoritesFolder() const {
    return HomeFolder() / "Favorites";
}

} // namespace pagebell
