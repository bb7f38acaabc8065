#pragma once

#include <filesystem>

namespace pagebell {

// The user's folders as the shell names them; empty when the shell names none.
std::filesystem::path FavoritesFolder();
std::filesystem::path StartupFolder();
// The user's roaming application data (%APPDATA%).
std::filesystem::path RoamingAppDataFolder();

} // namespace pagebell
