#include "platform/linux/opener/XfcePreferredBrowser.h"

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace pagebell::opener {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKey = "WebBrowser=";
constexpr std::string_view kEntrySuffix = ".desktop";
// A file name, suffix included, fits in NAME_MAX.
constexpr std::size_t kLongestName = 255 - kEntrySuffix.size();

// The folders searched, in order. Relative paths count for none, as the base directories
// of freedesktop.org want.
std::vector<fs::path> ConfigFolders() {
    std::vector<fs::path> folders;
    const char* home = std::getenv("XDG_CONFIG_HOME");
    if (home && fs::path(home).is_absolute()) {
        folders.emplace_back(home);
    } else {
        folders.push_back(fs::path(g_get_home_dir()) / ".config");
    }
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = dirs && *dirs ? dirs : "/etc/xdg";
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const fs::path folder(list.substr(0, colon));
        if (folder.is_absolute()) {
            folders.push_back(folder);
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return folders;
}

// The value of the file's first WebBrowser= line, if it has one.
std::optional<std::string> WebBrowserLine(const fs::path& file) {
    std::error_code ignored;
    // A pipe or a device under that name would hold the helper up for ever.
    if (!fs::is_regular_file(file, ignored)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(kKey)) {
            return line.substr(kKey.size());
        }
    }
    return std::nullopt;
}

bool IsPlausibleEntryName(std::string_view name) {
    if (name.empty() || name.size() > kLongestName || name.front() == '.' || name.front() == '-') {
        return false;
    }
    for (const char c : name) {
        if (!g_ascii_isalnum(c) && c != '.' && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> XfcePreferredBrowser() {
    for (const fs::path& folder : ConfigFolders()) {
        if (const auto name = WebBrowserLine(folder / "xfce4/helpers.rc")) {
            if (!IsPlausibleEntryName(*name)) {
                return std::nullopt;
            }
            return *name + std::string(kEntrySuffix);
        }
    }
    return std::nullopt;
}

} // namespace pagebell::opener
