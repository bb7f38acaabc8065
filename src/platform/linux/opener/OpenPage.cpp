/*
 * Opens an address by finding a handler for it and starting that handler. The address is checked
 * first, then the given entry or the scheme's default handler is loaded, and the launch goes over
 * D-Bus or by the Exec line. Each path that gets the browser going calls the started callback
 * once, and an Exec line's process is watched after that.
 */
#include "platform/linux/opener/OpenPage.h"

#include "platform/linux/opener/ApplicationActivation.h"
#include "platform/linux/opener/BrowserWatch.h"
#include "platform/linux/opener/OptionLikeAddress.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace pagebell::opener {
namespace {

GAppInfo* LoadEntry(const std::string& entry) {
    return entry.empty() ? nullptr
                         : G_APP_INFO(g_desktop_app_info_new_from_filename(entry.c_str()));
}

GAppInfo* HandlerOfScheme(const std::string& address) {
    // An address without a scheme, such as "example.org", gives null here, so with no loadable
    // entry OpenPage ends in kNoBrowser.
    g_autofree char* scheme = g_uri_parse_scheme(address.c_str());
    return scheme ? g_app_info_get_default_for_uri_scheme(scheme) : nullptr;
}

// The first process that the Exec line started: the browser, or the wrapper that runs it.
struct Browser {
    // Stays 0 until a process is reported, which is how LaunchByExecLine tells that GIO spawned
    // none.
    GPid pid = 0;
    const StartedCallback* started = nullptr;
};

void OnSpawned(GDesktopAppInfo*, GPid pid, gpointer data) {
    auto* browser = static_cast<Browser*>(data);
    // Later processes of the same launch are ignored, so the start is told once and the first pid
    // is the one watched.
    if (browser->pid == 0) {
        browser->pid = pid;
        (*browser->started)();
    }
}

Outcome LaunchByExecLine(GAppInfo* handler, const std::string& address,
                         const StartedCallback& started) {
    // A one-element list on the stack that borrows the address, so nothing is to be freed. An
    // empty address passes no list, and the browser starts without a page.
    GList uris{const_cast<char*>(address.c_str()), nullptr, nullptr};
    GList* list = address.empty() ? nullptr : &uris;
    g_autoptr(GError) error = nullptr;
    if (!G_IS_DESKTOP_APP_INFO(handler)) {
        if (!g_app_info_launch_uris(handler, list, nullptr, &error)) {
            return {kNotOpened, error ? error->message : ""};
        }
        started();
        return {kOpened, {}};
    }
    // Not reaped by GLib, so that it can be watched; its output goes nowhere.
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                 G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    Browser browser{0, &started};
    // This variant takes spawn flags and a pid callback. OnSpawned runs during the call, so the
    // start is told before the watch begins and pointers to locals stay valid.
    if (!g_desktop_app_info_launch_uris_as_manager(G_DESKTOP_APP_INFO(handler), list, nullptr,
                                                   flags, nullptr, nullptr, OnSpawned, &browser,
                                                   &error)) {
        return {kNotOpened, error ? error->message : ""};
    }
    if (browser.pid == 0) { // GIO handed it over D-Bus itself
        started();
        return {kOpened, {}};
    }
    return WatchStartedBrowser(browser.pid, g_app_info_get_display_name(handler));
}

Outcome Launch(GAppInfo* handler, const std::string& address, const StartedCallback& started) {
    if (const auto name = ActivatableName(handler)) {
        g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // Without a session bus the entry's Exec line starts it, as GIO would.
        if (bus) {
            // A failure here is returned without trying the Exec line: after a mere timeout the
            // application may still open the page, and a second start could open it twice.
            Outcome outcome = OpenThroughBus(bus, *name, address);
            if (outcome.status == kOpened) {
                started();
            }
            return outcome;
        }
    }
    return LaunchByExecLine(handler, address, started);
}

} // namespace

Outcome OpenPage(const std::string& entry, const std::string& address,
                 const StartedCallback& started) {
    if (auto refused = RefuseOptionLikeAddress(address)) {
        return *refused;
    }
    g_autoptr(GAppInfo) handler = LoadEntry(entry);
    if (!handler) {
        handler = HandlerOfScheme(address);
    }
    if (!handler) {
        return {kNoBrowser, {}};
    }
    return Launch(handler, address, started);
}

} // namespace pagebell::opener
