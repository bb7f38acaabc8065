#pragma once

#include "platform/BrowserBookmarks.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pagebell {

// Appends the bookmarks of a Chromium-family "Bookmarks" file (JSON) in the order the browser
// shows them: the bookmarks bar, other bookmarks and mobile bookmarks, each folder depth
// first. Only nodes of type "url" with an http or https address are taken. Only a regular file
// of at most 64 MiB is read. Returns why the file could not be read, or nothing.
std::string ReadChromiumBookmarks(const std::filesystem::path& file, std::vector<Bookmark>& out);

} // namespace pagebell
