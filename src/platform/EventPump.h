/*
 * Implements the pump with Qt's event queue and a blocking thread sleep.
 */
#pragma once

#include "platform/Pump.h"

namespace pagebell {

class EventPump final : public Pump {
public:
    void ProcessMessages() override;
    void Sleep(int milliseconds) override;
};

} // namespace pagebell
