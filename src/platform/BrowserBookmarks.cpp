/*
 * Hands out one static, stateless instance, so the reference outlives the call.
 */
#include "platform/BrowserBookmarks.h"

namespace pagebell {

const BrowserBookmarks& NoBrowserBookmarks() {
    static const NoBrowsers none;
    return none;
}

} // namespace pagebell
