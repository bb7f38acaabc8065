#pragma once

#include "platform/BrowserBookmarks.h"
#include "platform/linux/PlacesSnapshot.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pagebell {

// Appends the bookmarks of a Firefox places.sqlite in the order Firefox shows them: the
// roots' folders (menu, toolbar, other, mobile) depth first, each folder by position.
// Separators, folders themselves, the tags and every address that is not http or https are
// left out. Firefox keeps the file open and locked while it runs, so the file is never opened
// for writing nor locked: with nothing beside it, it is read as an immutable file; with a
// write-ahead log or a rollback journal beside it (Firefox running, or not closed cleanly)
// the file and those beside it are copied, as one state, to a private folder (PlacesScratch)
// and read there, so that bookmarks still only in the log are offered and an unfinished
// change is not. Only regular files are read, none larger than kPlacesLimit. Returns why the
// file could not be read, or nothing.
struct PlacesReading {
    std::filesystem::path scratchRoot; // where copies are made; the temporary folder when empty
    AfterCopying afterCopying;         // called after each file copied
};
std::string ReadFirefoxPlaces(const std::filesystem::path& places, std::vector<Bookmark>& out,
                              const PlacesReading& reading = {});

// The URI form of a file name that SQLite opens read-only without locks or change checks.
std::string ImmutableSqliteUri(const std::filesystem::path& file);

} // namespace pagebell
