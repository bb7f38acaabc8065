/*
 * Opens an address with the application of a given desktop entry, or else with the default one for
 * its scheme. OpenPage first refuses addresses that look like options, then finds the handler;
 * Launch prefers D-Bus activation and otherwise uses the Exec line.
 */
#include "platform/linux/opener/OpenPage.h"

#include "platform/linux/opener/ApplicationActivation.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace pagebell::opener {
namespace {

// Some browsers trim blanks from their arguments before they look for options.
bool LooksLikeAnOption(const std::string& address) {
    for (const char c : address) {
        if (!g_ascii_isspace(c)) {
            return c == '-';
        }
    }
    return false;
}

GAppInfo* LoadEntry(const std::string& entry) {
    // An entry that cannot be loaded also gives null, and OpenPage then turns to the scheme's
    // handler.
    return entry.empty() ? nullptr
                         : G_APP_INFO(g_desktop_app_info_new_from_filename(entry.c_str()));
}

GAppInfo* HandlerOfScheme(const std::string& address) {
    g_autofree char* scheme = g_uri_parse_scheme(address.c_str());
    // An address without a scheme, the empty one included, has no handler here.
    return scheme ? g_app_info_get_default_for_uri_scheme(scheme) : nullptr;
}

Outcome LaunchByExecLine(GAppInfo* handler, const std::string& address) {
    // A list of one node on the stack that borrows the address's buffer, so nothing is freed
    // afterwards.
    GList uris{const_cast<char*>(address.c_str()), nullptr, nullptr};
    g_autoptr(GError) error = nullptr;
    // An empty address passes no list, which starts the application without a page.
    if (g_app_info_launch_uris(handler, address.empty() ? nullptr : &uris, nullptr, &error)) {
        return {kOpened, {}};
    }
    return {kNotOpened, error ? error->message : ""};
}

Outcome Launch(GAppInfo* handler, const std::string& address) {
    if (const auto name = ActivatableName(handler)) {
        g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // Without a session bus the entry's Exec line starts it, as GIO would.
        if (bus) {
            // A failure is returned as it is, without trying the Exec line: after a timeout the
            // application may still open the page, and a second start could open it twice.
            return OpenThroughBus(bus, *name, address);
        }
    }
    return LaunchByExecLine(handler, address);
}

} // namespace

Outcome OpenPage(const std::string& entry, const std::string& address) {
    if (LooksLikeAnOption(address)) {
        return {kNotOpened, "an address that begins with \"-\" is not passed to a browser"};
    }
    g_autoptr(GAppInfo) handler = LoadEntry(entry);
    if (!handler) {
        handler = HandlerOfScheme(address);
    }
    if (!handler) {
        return {kNoBrowser, {}};
    }
    return Launch(handler, address);
}

} // namespace pagebell::opener
