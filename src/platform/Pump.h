#pragma once

namespace pagebell {

// Lets pending events run in the middle of a handler, and sleeps the user-interface thread.
class Pump {
public:
    virtual ~Pump() = default;
    virtual void ProcessMessages() = 0;
    virtual void Sleep(int milliseconds) = 0;
};

} // namespace pagebell
