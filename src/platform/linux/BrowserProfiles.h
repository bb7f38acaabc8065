#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pagebell {

// One browser profile's bookmark store.
struct BrowserProfile {
    enum class Store { kFirefoxPlaces, kChromiumJson };
    Store store = Store::kFirefoxPlaces;
    std::string browser;        // the browser's name, for messages
    std::filesystem::path file; // places.sqlite, or a Chromium-family Bookmarks file
};

// The profiles of every browser installed for the user whose home and XDG configuration
// folder are given, natively, as a Flatpak or as a Snap:
// - Firefox: every [Profile...] of each profiles.ini (~/.mozilla/firefox, the XDG place
//   $XDG_CONFIG_HOME/mozilla/firefox, the Flatpak and Snap places), in the file's order,
//   that holds a places.sqlite (a profile never used has none, and no bookmarks either);
// - Chromium, Google Chrome, Brave, Microsoft Edge and Vivaldi: every profile folder
//   ("Default" first, then the others in name order) holding a Bookmarks file (or the
//   AccountBookmarks file of a signed-in profile).
// A browser that is not installed is no problem. A profiles.ini that cannot be read (only a
// regular file of at most 1 MiB is), or a profile folder it names that is not there, is
// described in `problems` and the rest still found.
std::vector<BrowserProfile> FindBrowserProfiles(const std::filesystem::path& home,
                                                const std::filesystem::path& configHome,
                                                std::vector<std::string>& problems);

} // namespace pagebell
