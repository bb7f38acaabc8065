#pragma once

#include <functional>
#include <memory>

namespace pagebell {

// Tells, from the event loop, when the machine has woken from sleep or the system clock was
// set, so that entries that fell due meanwhile are handled at once instead of at the next tick.
class TimeEvents {
public:
    virtual ~TimeEvents() = default;
    static std::unique_ptr<TimeEvents> Watch(std::function<void()> onChange);
};

} // namespace pagebell
