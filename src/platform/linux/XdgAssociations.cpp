#include "platform/linux/XdgAssociations.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path Home() {
    return Env("HOME");
}

std::vector<fs::path> SplitPaths(const std::string& list, const std::vector<fs::path>& fallback) {
    std::vector<fs::path> paths;
    std::stringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ':')) {
        if (!item.empty() && item.front() == '/') {
            paths.emplace_back(item);
        }
    }
    return paths.empty() ? fallback : paths;
}

fs::path ConfigHome() {
    const std::string value = Env("XDG_CONFIG_HOME");
    return !value.empty() && value.front() == '/' ? fs::path(value) : Home() / ".config";
}

fs::path DataHome() {
    const std::string value = Env("XDG_DATA_HOME");
    return !value.empty() && value.front() == '/' ? fs::path(value) : Home() / ".local/share";
}

std::vector<fs::path> ConfigDirs() {
    return SplitPaths(Env("XDG_CONFIG_DIRS"), {"/etc/xdg"});
}

std::vector<fs::path> DataDirs() {
    return SplitPaths(Env("XDG_DATA_DIRS"), {"/usr/local/share", "/usr/share"});
}

std::vector<std::string> CurrentDesktops() {
    std::vector<std::string> desktops;
    std::stringstream stream(Env("XDG_CURRENT_DESKTOP"));
    std::string item;
    while (std::getline(stream, item, ':')) {
        if (!item.empty()) {
            for (char& c : item) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            desktops.push_back(item);
        }
    }
    return desktops;
}

// mimeapps.list files, most important first, as freedesktop.org orders them.
std::vector<fs::path> MimeAppsLists() {
    std::vector<fs::path> lists;
    const auto addFolder = [&](const fs::path& folder) {
        for (const std::string& desktop : CurrentDesktops()) {
            lists.push_back(folder / (desktop + "-mimeapps.list"));
        }
        lists.push_back(folder / "mimeapps.list");
    };
    addFolder(ConfigHome());
    for (const fs::path& dir : ConfigDirs()) {
        addFolder(dir);
    }
    addFolder(DataHome() / "applications");
    for (const fs::path& dir : DataDirs()) {
        addFolder(dir / "applications");
    }
    return lists;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The values of `key` in `section` of an INI-style file, split at ';'.
std::vector<std::string> ListValue(const fs::path& file, const std::string& section,
                                   const std::string& key) {
    std::ifstream in(file);
    std::string line;
    bool inSection = false;
    std::vector<std::string> values;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string::npos || Trim(line.substr(0, equals)) != key) {
            continue;
        }
        std::stringstream stream(line.substr(equals + 1));
        std::string item;
        while (std::getline(stream, item, ';')) {
            item = Trim(item);
            if (!item.empty()) {
                values.push_back(item);
            }
        }
    }
    return values;
}

std::string StringValue(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            inEntry = trimmed == "[Desktop Entry]";
            continue;
        }
        const auto equals = trimmed.find('=');
        if (inEntry && equals != std::string::npos && Trim(trimmed.substr(0, equals)) == key) {
            return Trim(trimmed.substr(equals + 1));
        }
    }
    return {};
}

// The desktop entry file of an id: "a-b.desktop" may also live at "a/b.desktop".
fs::path DesktopFile(const std::string& id) {
    std::vector<fs::path> folders{DataHome() / "applications"};
    for (const fs::path& dir : DataDirs()) {
        folders.push_back(dir / "applications");
    }
    for (const fs::path& folder : folders) {
        std::string relative = id;
        while (true) {
            if (fs::is_regular_file(folder / relative)) {
                return folder / relative;
            }
            const auto dash = relative.find('-');
            if (dash == std::string::npos) {
                break;
            }
            relative[dash] = '/';
        }
    }
    return {};
}

bool IsExecutableFile(const fs::path& path) {
    return fs::is_regular_file(path) && ::access(path.c_str(), X_OK) == 0;
}

fs::path SearchPath(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        const fs::path path = fs::absolute(program);
        return IsExecutableFile(path) ? path : fs::path();
    }
    std::stringstream stream(Env("PATH").empty() ? "/usr/local/bin:/usr/bin:/bin" : Env("PATH"));
    std::string folder;
    while (std::getline(stream, folder, ':')) {
        if (!folder.empty() && IsExecutableFile(fs::path(folder) / program)) {
            return fs::path(folder) / program;
        }
    }
    return {};
}

std::string MimeTypeOf(const fs::path& document) {
    std::string extension = document.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".html" || extension == ".htm") {
        return "text/html";
    }
    return {};
}

} // namespace

std::string ProgramOfExec(const std::string& exec) {
    std::string program;
    std::size_t i = 0;
    while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t')) {
        ++i;
    }
    if (i < exec.size() && exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size()) {
                ++i;
            }
            program.push_back(exec[i]);
        }
        return i < exec.size() ? program : std::string();
    }
    for (; i < exec.size() && exec[i] != ' ' && exec[i] != '\t'; ++i) {
        program.push_back(exec[i]);
    }
    return program.find('%') == std::string::npos ? program : std::string();
}

std::vector<std::string> XdgAssociations::HandlersFor(const std::string& mimeType) const {
    std::vector<std::string> handlers;
    std::vector<std::string> removed;
    const auto add = [&](const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            if (std::find(handlers.begin(), handlers.end(), id) == handlers.end() &&
                std::find(removed.begin(), removed.end(), id) == removed.end()) {
                handlers.push_back(id);
            }
        }
    };
    const std::vector<fs::path> lists = MimeAppsLists();
    for (const fs::path& list : lists) {
        add(ListValue(list, "Default Applications", mimeType));
    }
    for (const fs::path& list : lists) {
        const auto gone = ListValue(list, "Removed Associations", mimeType);
        removed.insert(removed.end(), gone.begin(), gone.end());
        add(ListValue(list, "Added Associations", mimeType));
    }
    add(ListValue(DataHome() / "applications/mimeinfo.cache", "MIME Cache", mimeType));
    for (const fs::path& dir : DataDirs()) {
        add(ListValue(dir / "applications/mimeinfo.cache", "MIME Cache", mimeType));
    }
    return handlers;
}

fs::path XdgAssociations::ExecutableOf(const std::string& desktopId) const {
    const fs::path file = DesktopFile(desktopId);
    if (file.empty()) {
        return {};
    }
    const std::string program = ProgramOfExec(StringValue(file, "Exec"));
    return program.empty() ? fs::path() : SearchPath(program);
}

fs::path XdgAssociations::FindExecutable(const fs::path& document) const {
    std::vector<std::string> mimeTypes;
    const std::string mimeType = MimeTypeOf(document);
    if (mimeType == "text/html") {
        mimeTypes = {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"};
    } else if (!mimeType.empty()) {
        mimeTypes = {mimeType};
    }
    if (!fs::exists(document)) {
        return {};
    }
    for (const std::string& type : mimeTypes) {
        for (const std::string& id : HandlersFor(type)) {
            if (fs::path program = ExecutableOf(id); !program.empty()) {
                return program;
            }
        }
    }
    return {};
}

} // namespace pagebell
