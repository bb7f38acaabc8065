// The browser's desktop entry, read through GIO as the program finds and opens the browser:
// the entry is the one mimeapps.list names for web addresses. The lookup must give that entry
// or none, and the entry must load by its file name as the launcher loads it, with everything
// that launching reads from it. Launching itself is left out: it would run the fuzzed Exec
// line.
#include "FuzzFiles.h"
#include "XdgTree.h"

#include "platform/linux/opener/DefaultBrowser.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>

using namespace pagebell;

namespace {

constexpr std::string_view kMimeappsList = "[Default Applications]\n"
                                           "x-scheme-handler/https=browser.desktop\n"
                                           "x-scheme-handler/http=browser.desktop\n"
                                           "text/html=browser.desktop;viewer.desktop\n";

fuzz::XdgTrees trees;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "browser entry invariant broken: %s\n", what);
        std::abort();
    }
}

// What launching the entry reads from it before it starts anything.
void ReadForLaunch(GAppInfo* handler) {
    g_app_info_get_commandline(handler);
    g_app_info_get_executable(handler);
    g_app_info_supports_uris(handler);
    g_app_info_supports_files(handler);
    g_app_info_get_name(handler);
    g_app_info_get_display_name(handler);
    GDesktopAppInfo* entry = G_DESKTOP_APP_INFO(handler);
    g_desktop_app_info_get_boolean(entry, G_KEY_FILE_DESKTOP_KEY_TERMINAL);
    g_desktop_app_info_get_boolean(entry, G_KEY_FILE_DESKTOP_KEY_DBUS_ACTIVATABLE);
    g_desktop_app_info_get_startup_wm_class(entry);
    g_free(g_desktop_app_info_get_string(entry, G_KEY_FILE_DESKTOP_KEY_PATH));
    g_strfreev(g_desktop_app_info_get_string_list(entry, "X-Flatpak-RenamedFrom", nullptr));
    g_free(g_desktop_app_info_get_string(entry, G_KEY_FILE_DESKTOP_KEY_EXEC));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::XdgTrees::IsolateGio();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trees.Use(kMimeappsList, fuzz::AsText(data, size));
    const std::filesystem::path found = opener::FindDefaultWebBrowser();
    Check(found.empty() || found == trees.BrowserEntry(), "the lookup gave another entry");

    GDesktopAppInfo* handler = g_desktop_app_info_new_from_filename(trees.BrowserEntry().c_str());
    Check(found.empty() || handler, "the entry found does not load by its file name");
    if (handler) {
        ReadForLaunch(G_APP_INFO(handler));
        g_object_unref(handler);
    }
    return 0;
}
