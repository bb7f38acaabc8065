/*
 * Finds the desktop entry file of the web browser, asking Xfce's own setting first in an Xfce
 * session and GIO's default handlers otherwise. An Xfce setting that leads to no usable entry
 * falls through to the handlers.
 */
#include "platform/linux/opener/DefaultBrowser.h"

#include "platform/linux/opener/XfcePreferredBrowser.h"
#include "platform/linux/opener/XfceSession.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace pagebell::opener {

namespace {

// Xfce's own helper names ("custom-WebBrowser") name no desktop entry, and so none is found.
std::string XfceWebBrowser() {
    const auto id = XfcePreferredBrowser();
    if (!id) {
        return {};
    }
    g_autoptr(GDesktopAppInfo) entry = g_desktop_app_info_new(id->c_str());
    if (!entry || !g_app_info_supports_uris(G_APP_INFO(entry))) {
        return {};
    }
    const char* file = g_desktop_app_info_get_filename(entry);
    // The path belongs to the entry; the returned string copies it before the entry is released.
    return file ? file : "";
}

std::string HandlerOfWebAddresses() {
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"}) {
        // TRUE limits the answer to handlers that take URIs. A type whose handler has no entry
        // file is skipped for the next one.
        g_autoptr(GAppInfo) handler = g_app_info_get_default_for_type(type, TRUE);
        if (!handler || !G_IS_DESKTOP_APP_INFO(handler)) {
            continue;
        }
        if (const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(handler))) {
            return file;
        }
    }
    return {};
}

} // namespace

std::string FindDefaultWebBrowser() {
    if (IsXfceSession()) {
        if (std::string entry = XfceWebBrowser(); !entry.empty()) {
            return entry;
        }
    }
    return HandlerOfWebAddresses();
}

} // namespace pagebell::opener
