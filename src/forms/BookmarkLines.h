#pragma once

#include "platform/BrowserBookmarks.h"
#include "store/FavoritesHarvest.h"

#include <cstddef>

namespace pagebell {

// A key name holds at most this many characters; a longer title is cut and ends in "…".
inline constexpr std::size_t kBookmarkKeyLimit = 255;

// Adds the browsers' bookmarks to a harvest of the Favorites folder: one install-file line
// each, after the shortcuts' lines, with the bookmark's source as the line's origin. The key
// name is the title, or the address's host when the title is empty; characters CP932 cannot
// hold and control characters become kKeyReplacement, and such titles join `renamed`. An address
// already offered (by a shortcut or an earlier bookmark; scheme and host compared in any letter
// case) is not offered again. The browsers' problems join the harvest's.
void AddBookmarkLines(FavoritesHarvest& harvest, const BookmarkHarvest& bookmarks);

} // namespace pagebell
