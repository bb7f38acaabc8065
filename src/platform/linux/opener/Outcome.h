#pragma once

#include "platform/linux/opener/OpenerProtocol.h"

#include <functional>
#include <string>

namespace pagebell::opener {

// How an attempt to open a page ended, and why when it did not open.
struct Outcome {
    Status status = kOpened;
    std::string detail;
};

// Told once, the moment the browser has been started or has taken the address.
using StartedCallback = std::function<void()>;

} // namespace pagebell::opener
