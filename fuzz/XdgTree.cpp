#include "XdgTree.h"

#include "FuzzFiles.h"

#include <glib.h>

#include <cstdlib>
#include <string>

// GLib's own setter of the XDG folders it caches, which its test framework uses to isolate each
// test; it takes a NULL-terminated list of name, value pairs.
extern "C" void g_set_user_dirs(const gchar* firstDirType, ...);

namespace pagebell::fuzz {
namespace {

// Entries that stay the same in every tree: one that takes addresses, one that opens files
// only, and one whose program is not installed.
constexpr std::string_view kOtherEntries[][2] = {
    {"viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\n"
                       "MimeType=text/html;\n"},
    {"gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\n"
                     "Exec=pagebell-no-such-program %u\n"
                     "MimeType=x-scheme-handler/https;x-scheme-handler/http;text/html;\n"},
};

} // namespace

void XdgTrees::IsolateGio() {
    setenv("GIO_USE_VFS", "local", 1);
    setenv("GIO_MODULE_DIR", (ScratchFolder() / "no-modules").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    unsetenv("XDG_CURRENT_DESKTOP");
}

std::filesystem::path XdgTrees::Tree(unsigned long which) const {
    return ScratchFolder() / ("xdg-" + std::to_string(which));
}

std::filesystem::path XdgTrees::BrowserEntry() const {
    return Tree(current_) / "data" / "applications" / "browser.desktop";
}

void XdgTrees::Use(std::string_view mimeappsList, std::string_view browserEntry) {
    ++current_;
    if (current_ > 2) {
        std::filesystem::remove_all(Tree(current_ - 2));
    }
    const std::filesystem::path tree = Tree(current_);
    const std::filesystem::path applications = tree / "data" / "applications";
    std::filesystem::create_directories(applications);
    std::filesystem::create_directories(tree / "config");
    std::filesystem::create_directories(tree / "system" / "applications");
    std::filesystem::create_directories(tree / "system-config");
    for (const auto& [name, text] : kOtherEntries) {
        WriteFile(applications / name, text);
    }
    WriteFile(applications / "browser.desktop", browserEntry);
    WriteFile(tree / "config" / "mimeapps.list", mimeappsList);

    const std::string config = (tree / "config").string();
    const std::string data = (tree / "data").string();
    const std::string system = (tree / "system").string();
    const std::string systemConfig = (tree / "system-config").string();
    const gchar* const dataDirs[] = {system.c_str(), nullptr};
    const gchar* const configDirs[] = {systemConfig.c_str(), nullptr};
    g_set_user_dirs("HOME", tree.c_str(), "XDG_CONFIG_HOME", config.c_str(), "XDG_DATA_HOME",
                    data.c_str(), "XDG_DATA_DIRS", dataDirs, "XDG_CONFIG_DIRS", configDirs,
                    static_cast<const gchar*>(nullptr));
}

} // namespace pagebell::fuzz
