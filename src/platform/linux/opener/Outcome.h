#pragma once

#include "platform/linux/opener/OpenerProtocol.h"

#include <string>

namespace pagebell::opener {

// How an attempt to open a page ended, and why when it did not open.
struct Outcome {
    Status status = kOpened;
    std::string detail;
};

} // namespace pagebell::opener
