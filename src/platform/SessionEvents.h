#pragma once

#include <functional>
#include <memory>

namespace pagebell {

// Calls `onEnd` once when the session ends (log-off, shutdown) or the process is asked to
// stop (SIGTERM, SIGINT), always from the event loop, never from inside a signal handler.
class SessionEvents {
public:
    virtual ~SessionEvents() = default;
    static std::unique_ptr<SessionEvents> Watch(std::function<void()> onEnd);
};

} // namespace pagebell
