/*
 * Starts applications through D-Bus instead of running their command. ActivatableName derives the
 * bus name from the handler's desktop entry; OpenThroughBus uses that name both as the destination
 * and, by way of ObjectPath, as the object to call, and turns the reply or error into an Outcome.
 */
#include "platform/linux/opener/ApplicationActivation.h"

#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <string_view>

namespace pagebell::opener {
namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";

// org.example.Web-Browser is at /org/example/Web_Browser, as freedesktop.org names it.
std::string ObjectPath(const std::string& name) {
    std::string path = "/" + name;
    std::replace(path.begin(), path.end(), '.', '/');
    std::replace(path.begin(), path.end(), '-', '_');
    return path;
}

} // namespace

std::optional<std::string> ActivatableName(GAppInfo* handler) {
    if (!G_IS_DESKTOP_APP_INFO(handler)) {
        return std::nullopt;
    }
    GDesktopAppInfo* entry = G_DESKTOP_APP_INFO(handler);
    const char* file = g_desktop_app_info_get_filename(entry);
    if (!file || !g_desktop_app_info_get_boolean(entry, G_KEY_FILE_DESKTOP_KEY_DBUS_ACTIVATABLE)) {
        return std::nullopt;
    }
    // The file name alone counts: /usr/share/applications/org.example.Viewer.desktop ends up as
    // org.example.Viewer.
    g_autofree char* base = g_path_get_basename(file);
    std::string name = base;
    if (!name.ends_with(kDesktopSuffix)) {
        return std::nullopt;
    }
    name.resize(name.size() - kDesktopSuffix.size());
    // g_dbus_is_name also accepts unique names such as ":1.42", which stand for a connection and
    // not an application.
    if (!g_dbus_is_name(name.c_str()) || g_dbus_is_unique_name(name.c_str())) {
        return std::nullopt;
    }
    return name;
}

Outcome OpenThroughBus(GDBusConnection* bus, const std::string& name, const std::string& address) {
    GVariantBuilder platformData;
    g_variant_builder_init(&platformData, G_VARIANT_TYPE_VARDICT);
    const char* method = "Activate";
    GVariant* parameters = nullptr;
    if (address.empty()) {
        // g_variant_new uses up the builder, so just one of the two branches may take it. The call
        // below then takes over the floating parameters, and nothing here frees either.
        parameters = g_variant_new("(a{sv})", &platformData);
    } else {
        method = "Open";
        const char* uris[] = {address.c_str(), nullptr};
        parameters = g_variant_new("(^asa{sv})", uris, &platformData);
    }
    g_autoptr(GError) error = nullptr;
    // G_VARIANT_TYPE_UNIT makes a reply that carries values an error. A null reply comes with
    // error set, which the last lines rely on.
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, name.c_str(), ObjectPath(name).c_str(), "org.freedesktop.Application", method,
        parameters, G_VARIANT_TYPE_UNIT, G_DBUS_CALL_FLAGS_NONE, kActivationTimeoutMs, nullptr,
        &error);
    if (reply) {
        return {kOpened, {}};
    }
    // Removes the D-Bus error name that GIO puts before the message.
    g_dbus_error_strip_remote_error(error);
    return {kNotOpened, name + ": " + error->message};
}

} // namespace pagebell::opener
