#include "platform/linux/XdgPaths.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>
#include <unistd.h>

namespace pagebell {
namespace {

std::filesystem::path FromQt(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : FromQt(QDir::homePath());
}

std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') {
        return value;
    }
    return Home() / fallbackUnderHome;
}

} // namespace

std::filesystem::path XdgPaths::ExecutablePath() const {
    return FromQt(QCoreApplication::applicationFilePath());
}

std::filesystem::path XdgPaths::ExeFolder() const {
    const std::filesystem::path own = ExecutablePath().parent_path();
    if (!own.empty() && ::access(own.c_str(), W_OK) == 0) {
        return own;
    }
    const std::filesystem::path data = XdgFolder("XDG_DATA_HOME", ".local/share") / "pagebell";
    std::error_code ignored;
    std::filesystem::create_directories(data, ignored);
    return data;
}

std::filesystem::path XdgPaths::TempFolder() const {
    return FromQt(QDir::tempPath());
}

std::filesystem::path XdgPaths::StartupFolder() const {
    return XdgFolder("XDG_CONFIG_HOME", ".config") / "autostart";
}

std::filesystem::path XdgPaths::FavoritesFolder() const {
    return Home() / "Favorites";
}

} // namespace pagebell
