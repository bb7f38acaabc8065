#include "platform/linux/XdgAssociations.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace pagebell {

std::filesystem::path XdgAssociations::FindWebBrowser() const {
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"}) {
        GAppInfo* handler = g_app_info_get_default_for_type(type, TRUE);
        if (!handler) {
            continue;
        }
        std::filesystem::path entry;
        if (G_IS_DESKTOP_APP_INFO(handler)) {
            if (const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(handler))) {
                entry = file;
            }
        }
        g_object_unref(handler);
        if (!entry.empty()) {
            return entry;
        }
    }
    return {};
}

} // namespace pagebell
