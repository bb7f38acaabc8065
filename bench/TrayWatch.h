#pragma once

#include <chrono>
#include <set>

struct xcb_connection_t;

namespace pagebell::bench {

// Watches the X display for a tray icon being embedded: a top-level window created after
// Arm() that the notification area has taken in (reparented away from the root window) and
// shows. No window manager runs on the benchmark's display, so nothing else reparents.
class TrayWatch {
public:
    TrayWatch();
    ~TrayWatch();
    TrayWatch(const TrayWatch&) = delete;
    TrayWatch& operator=(const TrayWatch&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    // Forgets the windows seen so far; call it before starting the program.
    void Arm();
    // True as soon as a window created since Arm() is embedded and viewable.
    bool WaitForEmbedded(std::chrono::milliseconds timeout);

private:
    void Follow(unsigned window);
    bool Embedded(unsigned window);
    bool Handle(void* event);

    xcb_connection_t* connection_ = nullptr;
    unsigned root_ = 0;
    std::set<unsigned> candidates_;
};

} // namespace pagebell::bench
