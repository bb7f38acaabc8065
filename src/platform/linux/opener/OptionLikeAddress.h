#pragma once

#include "platform/linux/opener/Outcome.h"

#include <optional>
#include <string>

namespace pagebell::opener {

// A browser would read an address that begins with "-" as an option (some trim blanks from
// their arguments first), so such an address is refused before anything is started.
std::optional<Outcome> RefuseOptionLikeAddress(const std::string& address);

} // namespace pagebell::opener
