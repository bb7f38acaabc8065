/*
 * Works out the program's folders from the environment, Qt's answers and the place the program
 * runs from. HomeFolder and XdgBaseFolder turn variables into paths with a fallback, and the
 * XdgPaths methods build on them. Only DataFolder looks at the program's own folder, through
 * DataFolderFor, and only it creates what it returns.
 */
#include "platform/linux/XdgPaths.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>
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

// A program run where it was built: its folder is thrown away with the build (a clean, a new
// checkout), so the user's entries must not live there.
bool BuildFolder(const std::filesystem::path& programFolder) {
    std::error_code ignored;
    return std::filesystem::exists(programFolder / "CMakeCache.txt", ignored);
}

} // namespace

std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& dataHome) {
    // The writable test alone would not do, since an installed copy or a build folder can be
    // writable too. A program in a writable /home/u/app, with neither sign, keeps its data there.
    if (!programFolder.empty() && !InstalledWithMenuEntry(programFolder) &&
        !BuildFolder(programFolder) && ::access(programFolder.c_str(), W_OK) == 0) {
        return programFolder;
    }
    return dataHome / "pagebell";
}

std::filesystem::path XdgPaths::ExecutablePath() const {
    return FromQt(QCoreApplication::applicationFilePath());
}

std::filesystem::path XdgPaths::DataFolder() const {
    const std::filesystem::path folder =
        DataFolderFor(ExecutablePath().parent_path(),
                      XdgBaseFolder("XDG_DATA_HOME", HomeFolder() / ".local/share"));
    std::error_code ignored;
    // A failure is not reported and the path is returned all the same, so callers must be ready
    // for a folder that does not exist.
    std::filesystem::create_directories(folder, ignored);
    return folder;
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
