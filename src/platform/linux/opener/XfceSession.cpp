#include "platform/linux/opener/XfceSession.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace pagebell::opener {

namespace {

// The values of XDG_CURRENT_DESKTOP that xdg-settings takes for a desktop of its own, besides
// "XFCE" and those beginning with "GNOME". Any other value, a list included, leaves the
// decision to the older session variables.
constexpr std::string_view kOtherDesktops[] = {
    "Cinnamon", "X-Cinnamon", "ENLIGHTENMENT", "KDE",  "DEEPIN",    "Deepin",
    "deepin",   "LXDE",       "LXQt",          "MATE", "X-Generic",
};

// Set only in the sessions of these desktops.
constexpr const char* kOtherSessionVariables[] = {
    "KDE_FULL_SESSION",
    "GNOME_DESKTOP_SESSION_ID",
    "MATE_DESKTOP_SESSION_ID",
    "LXQT_SESSION_CONFIG",
};

constexpr int kBusAnswerTimeoutMs = 2000;

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool NamesOtherDesktop(std::string_view current) {
    return current.starts_with("GNOME") ||
           std::find(std::begin(kOtherDesktops), std::end(kOtherDesktops), current) !=
               std::end(kOtherDesktops);
}

bool GnomeSessionManagerRuns() {
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) {
        return false;
    }
    g_autoptr(GVariant) owner = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetNameOwner", g_variant_new("(s)", "org.gnome.SessionManager"), G_VARIANT_TYPE("(s)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusAnswerTimeoutMs, nullptr, nullptr);
    return owner != nullptr;
}

} // namespace

bool IsXfceSession() {
    const std::string_view current = Variable("XDG_CURRENT_DESKTOP");
    if (current == "XFCE") {
        return true;
    }
    if (NamesOtherDesktop(current)) {
        return false;
    }
    for (const char* name : kOtherSessionVariables) {
        if (!Variable(name).empty()) {
            return false;
        }
    }
    if (Variable("DESKTOP").starts_with("Enlightenment")) {
        return false;
    }
    const std::string_view session = Variable("DESKTOP_SESSION");
    if (session != "xfce" && session != "xfce4" && session != "Xfce Session") {
        return false;
    }
    return !GnomeSessionManagerRuns();
}

} // namespace pagebell::opener
