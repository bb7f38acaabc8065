/*
 * Goes through three content types in order and returns the desktop entry file of the first
 * default handler that has one.
 */
#include "platform/linux/opener/DefaultBrowser.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace pagebell::opener {

std::string FindDefaultWebBrowser() {
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"}) {
        g_autoptr(GAppInfo) handler = g_app_info_get_default_for_type(type, TRUE);
        // A type without a usable handler does not end the search.
        if (!handler || !G_IS_DESKTOP_APP_INFO(handler)) {
            continue;
        }
        if (const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(handler))) {
            return file;
        }
    }
    return {};
}

} // namespace pagebell::opener
