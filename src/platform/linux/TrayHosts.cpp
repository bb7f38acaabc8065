/*
 * Asks the session bus and the X server whether something is there to show a tray icon. The two
 * questions are independent and keep no state, so each call sees the desktop as it is at that
 * moment. A bus or display that cannot be reached counts as no tray.
 */
#include "platform/linux/TrayHosts.h"

#include "platform/linux/XcbDisplay.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace pagebell {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

} // namespace

bool StatusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Checked before the call below, because a message to a name without an owner can make the bus
    // start a service for it.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(QString::fromLatin1(kWatcher))) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kWatcher), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kWatcher) << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks the caller for two seconds at most; a timeout comes back as an error message and so
    // counts as no host.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    // Properties.Get wraps its value in a D-Bus variant, which has to be unwrapped before the
    // boolean can be read.
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

bool XEmbedTrayPresent() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return false;
    }
    // Each X screen has a tray selection of its own: DISPLAY ":0.1" asks for
    // "_NET_SYSTEM_TRAY_S1".
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DisplayScreen());
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    // The atom is looked up without being created, so none means that no tray has claimed the
    // selection under this name.
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace pagebell
