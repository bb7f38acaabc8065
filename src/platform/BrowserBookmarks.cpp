/*
 * Supplies one shared, stateless collector whose harvest is always empty, built on the first call.
 */
#include "platform/BrowserBookmarks.h"

namespace pagebell {
namespace {

class NoBrowsers final : public BrowserBookmarks {
public:
    BookmarkHarvest Collect() const override { return {}; }
};

} // namespace

const BrowserBookmarks& NoBrowserBookmarks() {
    static const NoBrowsers none;
    return none;
}

} // namespace pagebell
