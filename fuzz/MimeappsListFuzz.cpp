// mimeapps.list, read through GIO as the program looks up the default browser. Whatever the
// list says, the lookup gives one of the installed entries whose program exists, or none, and
// that entry loads by its file name as the launcher loads it.
#include "FuzzFiles.h"
#include "XdgTree.h"

#include "platform/linux/opener/DefaultBrowser.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>

using namespace pagebell;

namespace {

constexpr std::string_view kBrowserEntry =
    "[Desktop Entry]\nType=Application\nName=Browser\nExec=true %u\n"
    "MimeType=x-scheme-handler/https;x-scheme-handler/http;text/html;\n";

fuzz::XdgTrees trees;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mimeapps.list invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::XdgTrees::IsolateGio();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trees.Use(fuzz::AsText(data, size), kBrowserEntry);
    const std::filesystem::path found = opener::FindDefaultWebBrowser();
    if (found.empty()) {
        return 0;
    }
    const std::filesystem::path folder = trees.BrowserEntry().parent_path();
    Check(found.parent_path() == folder, "the lookup left the application folders");
    Check(found.filename() != "gone.desktop", "the lookup gave an entry whose program is gone");
    Check(found.filename() != "viewer.desktop", "the lookup gave an entry that takes no address");
    GDesktopAppInfo* handler = g_desktop_app_info_new_from_filename(found.c_str());
    Check(handler != nullptr, "the entry found does not load by its file name");
    g_object_unref(handler);
    return 0;
}
