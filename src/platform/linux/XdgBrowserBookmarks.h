#pragma once

#include "platform/BrowserBookmarks.h"

#include <filesystem>
#include <optional>

namespace pagebell {

// The bookmarks of the Firefox and Chromium-family browsers of a freedesktop.org user.
class XdgBrowserBookmarks final : public BrowserBookmarks {
public:
    // The current user's: $HOME and $XDG_CONFIG_HOME (default ~/.config), read at each Collect.
    XdgBrowserBookmarks() = default;
    // The user whose home and configuration folder these are.
    XdgBrowserBookmarks(std::filesystem::path home, std::filesystem::path configHome);

    BookmarkHarvest Collect() const override;

private:
    struct Folders {
        std::filesystem::path home;
        std::filesystem::path configHome;
    };
    std::optional<Folders> folders_;
};

} // namespace pagebell
