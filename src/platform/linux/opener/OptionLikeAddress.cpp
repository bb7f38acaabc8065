/*
 * Refuses an address whose first character after any ASCII whitespace is "-", so " -x" is refused
 * too; an empty or all-blank address passes.
 */
#include "platform/linux/opener/OptionLikeAddress.h"

#include <glib.h>

namespace pagebell::opener {

std::optional<Outcome> RefuseOptionLikeAddress(const std::string& address) {
    for (const char c : address) {
        if (!g_ascii_isspace(c)) {
            if (c != '-') {
                return std::nullopt;
            }
            return Outcome{kNotOpened,
                           "an address that begins with \"-\" is not passed to a browser"};
        }
    }
    return std::nullopt;
}

} // namespace pagebell::opener
