/*
 * Listens on its own X connection for windows created directly under the root and decides when one
 * of them has been taken in. The constructor selects the root's events, Arm drops what is already
 * queued, and WaitForEmbedded feeds each later event to Handle. Handle adds new windows to
 * candidates_ and asks Embedded about the window an event names, so the answer comes from the
 * server's present state.
 */
#include "TrayWatch.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <poll.h>

namespace pagebell::bench {
namespace {

// XCB replies are allocated with malloc and belong to the caller, hence std::free as the deleter.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

TrayWatch::TrayWatch() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and that object must be disconnected too;
    // connection_ then stays null.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // No reply is awaited here, so the selection would otherwise sit in the output buffer.
    xcb_flush(connection_);
}

TrayWatch::~TrayWatch() {
    if (connection_) {
        xcb_disconnect(connection_);
    }
}

void TrayWatch::Arm() {
    // A round trip: once the reply is in, every event the server sent before it is in the local
    // queue, where the loop below can discard it.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::free(event);
    }
    candidates_.clear();
}

void TrayWatch::Follow(unsigned window) {
    // The root's selection stops reporting a window once it is reparented away, so its own events
    // are needed from then on.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    candidates_.insert(window);
}

// Parent and map state are asked for after the window is followed, so a change that came
// before the events were selected is seen too.
bool TrayWatch::Embedded(unsigned window) {
    // Both requests go out before either reply is awaited, which costs one round trip. A window
    // already destroyed gives a null reply and counts as not embedded.
    const auto treeCookie = xcb_query_tree(connection_, window);
    const auto attributesCookie = xcb_get_window_attributes(connection_, window);
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, treeCookie, nullptr),
                                             &std::free);
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr), &std::free);
    return tree && attributes && tree->parent != root_ &&
           attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool TrayWatch::Handle(void* raw) {
    auto* event = static_cast<xcb_generic_event_t*>(raw);
    // The top bit only marks events sent by another client. An error has type 0 and falls to the
    // default.
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (created->parent == root_) {
            Follow(created->window);
            return Embedded(created->window);
        }
        return false;
    }
    // Reparenting and mapping can come in either order, so both cases check the two conditions
    // again.
    case XCB_REPARENT_NOTIFY: {
        const auto* moved = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
        return candidates_.count(moved->window) != 0 && Embedded(moved->window);
    }
    case XCB_MAP_NOTIFY: {
        const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
        return candidates_.count(mapped->window) != 0 && Embedded(mapped->window);
    }
    default:
        return false;
    }
}

bool TrayWatch::WaitForEmbedded(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Waiting for replies in Embedded can move events into XCB's queue, where poll on the
        // socket would not see them; the queue is therefore emptied before sleeping.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const bool done = Handle(event);
            std::free(event);
            if (done) {
                return true;
            }
        }
        if (xcb_connection_has_error(connection_)) {
            return false;
        }
        // Recomputed each round, so unrelated events do not extend the deadline. Less than a whole
        // millisecond truncates to 0 and ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd waiting{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&waiting, 1, static_cast<int>(left.count()));
    }
}

} // namespace pagebell::bench
