#pragma once

#include "platform/Paths.h"

namespace pagebell {

// Folders on a freedesktop.org desktop: autostart under $XDG_CONFIG_HOME, data under
// $XDG_DATA_HOME, favourites in ~/Favorites.
class XdgPaths final : public Paths {
public:
    std::filesystem::path ExecutablePath() const override;
    std::filesystem::path ExeFolder() const override;
    std::filesystem::path TempFolder() const override;
    std::filesystem::path StartupFolder() const override;
    std::filesystem::path FavoritesFolder() const override;
};

} // namespace pagebell
