#pragma once

#include "platform/linux/opener/Outcome.h"

#include <string>

namespace pagebell::opener {

// Opens the address with the desktop entry `entry` by its rules: through D-Bus activation
// when it asks for that, otherwise by its Exec line (wrappers, options, field codes), the
// address as one argument and never through a shell. When no entry is given or it does not
// load (gone, or its program no longer installed), the desktop's handler of the address's
// scheme is used the same way. An address that begins with "-" is refused: a browser would
// read it as an option. `started` is told as soon as the browser runs or has taken the address;
// a browser started by its Exec line is then watched (WatchStartedBrowser).
Outcome OpenPage(const std::string& entry, const std::string& address,
                 const StartedCallback& started);

} // namespace pagebell::opener
