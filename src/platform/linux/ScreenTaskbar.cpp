// On Linux desktops the panel is what the window manager keeps free of windows: the screen's
// geometry less its work area. Without a window manager nobody keeps a work area, and the
// panel is found among the display's own windows: the one that holds the XEmbed tray, or else
// a dock or a window that asks for a strut.
#include "platform/Taskbar.h"

#include "platform/linux/XcbDisplay.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pagebell {

namespace {

// Width and height are passed on rather than QRect's right() and bottom(), which lie one pixel
// inside the true edge.
ScreenRect FromQt(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// Answers questions about the windows of one X screen over a borrowed connection, which must
// outlive it. Each question waits for the server's reply; a failed one comes back as none, empty
// or false, since a window may vanish between being listed and being asked about.
class DisplayTree {
public:
    explicit DisplayTree(xcb_connection_t* connection) : connection_(connection) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Steps to the screen that DISPLAY names: ":0.1" skips one, from screen 0 to screen 1.
        // Stopping while one is left keeps the iterator on a real screen, so a number that is too
        // high ends on the last.
        for (int skip = DisplayScreen(); skip > 0 && screens.rem > 1; --skip) {
            xcb_screen_next(&screens);
        }
        // With no screen at all, root_ stays XCB_WINDOW_NONE, which callers check before they ask
        // anything else.
        if (screens.rem > 0) {
            root_ = screens.data->root;
            rootRect_ = QRect(0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels);
        }
    }

    xcb_window_t Root() const { return root_; }
    // The whole display, in its pixels: a window outside it is kept out of sight.
    const QRect& RootRect() const { return rootRect_; }

    xcb_atom_t Atom(const std::string& name) const {
        const XcbReply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 1, static_cast<uint16_t>(name.size()), name.c_str()),
                nullptr),
            &std::free);
        return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    std::vector<xcb_window_t> TopLevels() const {
        const XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr),
            &std::free);
        if (!tree) {
            return {};
        }
        // The array lies inside the reply, so it is copied into the vector before the reply is
        // freed.
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    // The window of the root's children that holds `window`.
    std::optional<xcb_window_t> TopLevelOf(xcb_window_t window) const {
        // Climbs from parent to parent until the next one up is the root. A tray window inside a
        // panel inside a frame takes three queries and yields the frame. The root itself has no
        // parent, so it ends the loop without a result, and 16 levels bound the climb.
        for (int depth = 0; depth < 16 && window != XCB_WINDOW_NONE; ++depth) {
            const XcbReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr),
                &std::free);
            if (!tree) {
                return std::nullopt;
            }
            if (tree->parent == root_) {
                return window;
            }
            window = tree->parent;
        }
        return std::nullopt;
    }

    bool IsViewable(xcb_window_t window) const {
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        // Viewable means that the window and its ancestors are mapped; a mapped window inside an
        // unmapped one does not count.
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The 32-bit values of a property (atoms, cardinals, a window).
    std::vector<uint32_t> Values(xcb_window_t window, xcb_atom_t property) const {
        // An atom the server does not know cannot be set on a window, so the question is spared.
        if (property == XCB_ATOM_NONE) {
            return {};
        }
        // Offset and length count 32-bit units, so at most the first 32 values are fetched; a
        // partial strut has 12.
        const XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 32),
                                   nullptr),
            &std::free);
        // A property that is not set comes back with format 0 and so gives an empty list here.
        if (!reply || reply->format != 32) {
            return {};
        }
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: the 12 values of a partial strut are 48 bytes, and 48 / 4 is 12
        // again.
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    xcb_window_t SelectionOwner(xcb_atom_t selection) const {
        if (selection == XCB_ATOM_NONE) {
            return XCB_WINDOW_NONE;
        }
        const XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection_,
                                          xcb_get_selection_owner(connection_, selection), nullptr),
            &std::free);
        return owner ? owner->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }

    // The window's rectangle on the root, in the display's pixels.
    std::optional<QRect> Geometry(xcb_window_t window) const {
        const XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr),
            &std::free);
        // The position in the geometry reply is relative to the window's parent, so the window's
        // own origin is translated to the root's coordinates instead.
        const XcbReply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(
                connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr),
            &std::free);
        if (!geometry || !origin) {
            return std::nullopt;
        }
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    QRect rootRect_;
};

// A strut of zeros reserves no edge of the screen, so having the property is not enough to make a
// window a panel.
bool AnyNonZero(const std::vector<uint32_t>& values) {
    for (const uint32_t value : values) {
        if (value != 0) {
            return true;
        }
    }
    return false;
}

// The panel's window in the display's pixels, if there is one to be seen.
std::optional<QRect> FindPanelWindow(const DisplayTree& display) {
    const xcb_atom_t type = display.Atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = display.Atom("_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t strut = display.Atom("_NET_WM_STRUT");
    const xcb_atom_t strutPartial = display.Atom("_NET_WM_STRUT_PARTIAL");
    // The tray's selection is often owned by a small window within the panel, while the loop below
    // sees the root's children only, so the owner is first traced to its top-level window. Without
    // an owner there is no holder, and docks and struts decide.
    const std::optional<xcb_window_t> trayHolder = display.TopLevelOf(display.SelectionOwner(
        display.Atom("_NET_SYSTEM_TRAY_S" + std::to_string(DisplayScreen()))));
    std::optional<QRect> widest;
    for (const xcb_window_t window : display.TopLevels()) {
        if (!display.IsViewable(window)) {
            continue;
        }
        const std::optional<QRect> rect = display.Geometry(window);
        if (!rect || !rect->intersects(display.RootRect())) {
            continue;
        }
        // The tray's holder wins at once, whatever the size of a dock found earlier, but only when
        // it passed the tests for being visible and on the display.
        if (trayHolder && *trayHolder == window) {
            return rect;
        }
        const std::vector<uint32_t> types = display.Values(window, type);
        const bool isDock =
            dock != XCB_ATOM_NONE && std::find(types.begin(), types.end(), dock) != types.end();
        const bool keepsStrut = AnyNonZero(display.Values(window, strutPartial)) ||
                                AnyNonZero(display.Values(window, strut));
        // Despite the variable's name the area decides: a bar of 1920x40 (76800) beats one of
        // 64x1000 (64000). Among equals the first one listed stays.
        if ((isDock || keepsStrut) &&
            (!widest || rect->width() * rect->height() > widest->width() * widest->height())) {
            widest = rect;
        }
    }
    return widest;
}

// The display's pixels in Qt's coordinates, which a scale factor makes smaller.
QRect FromNative(const QRect& native, const QScreen& screen) {
    const qreal ratio = screen.devicePixelRatio();
    const QPoint origin = screen.geometry().topLeft();
    const QPoint nativeOrigin = origin * ratio;
    return {origin + (native.topLeft() - nativeOrigin) / ratio, native.size() / ratio};
}

// The way through the X server: finds the panel's window, converts it to Qt's coordinates and
// places it against the screen it lies on. An empty position is returned when any step finds
// nothing.
TaskbarPosition FromPanelWindow(QScreen& primary) {
    // The interface is null when Qt does not run on X11, as in a Wayland session. The connection
    // belongs to Qt and must not be closed here.
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return {};
    }
    const DisplayTree display(connection);
    if (display.Root() == XCB_WINDOW_NONE) {
        return {};
    }
    const std::optional<QRect> native = FindPanelWindow(display);
    if (!native) {
        return {};
    }
    const QRect panel = FromNative(*native, primary);
    // A panel need not be on the primary screen, so its centre picks the screen to measure
    // against; the primary one stands in when the centre is on none.
    const QScreen* shownOn = QGuiApplication::screenAt(panel.center());
    return TaskbarFromWindow(FromQt((shownOn ? shownOn : &primary)->geometry()), FromQt(panel));
}

} // namespace

// Tries the strip left by the work area first, which needs no queries of windows, and walks the
// display's windows only when that strip is not known.
TaskbarPosition FindTaskbar() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    const TaskbarPosition strip =
        TaskbarFromScreen(FromQt(screen->geometry()), FromQt(screen->availableGeometry()));
    return strip.IsKnown() ? strip : FromPanelWindow(*screen);
}

} // namespace pagebell
