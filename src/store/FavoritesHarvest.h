#pragma once

#include "store/OsFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pagebell {

// The name of the install file that the favourites command writes beside url.dat.
inline constexpr const char* kFavoritesInstallFileName =
    "お気に入りのインストール.sch"; // untranslated: a file name in the data folder

// Called for each file FindFiles finds, with the open folder that holds it (to read it through,
// whatever happens to the path meanwhile), that folder's path and the file's entry.
using FoundFile = std::function<void(
    const OsFolder& folder, const std::filesystem::path& folderPath, const FolderEntry& entry)>;

// Counts the files under `folder`, sub-folders included, whose name holds `fragment` in any
// letter case (ASCII), and calls `found` for each. Each folder is read in name order, a
// sub-folder's files met where the sub-folder stands. A symbolic link to a folder is never
// followed. A folder that cannot be read counts nothing and is described in `problems`; a
// missing `folder` counts nothing and is no problem.
std::int32_t FindFiles(const std::filesystem::path& folder, std::string_view fragment,
                       const FoundFile& found, std::vector<std::string>* problems = nullptr);

// As above, appending the found paths to `destination` when it is given: with their folder
// when `withFolder` is set, else by name alone.
std::int32_t FindFiles(const std::filesystem::path& folder, std::string_view fragment,
                       bool withFolder, std::vector<std::filesystem::path>* destination,
                       std::vector<std::string>* problems = nullptr);

// Where one offered line came from, for the user to see beside it.
struct HarvestOrigin {
    enum class Kind { kFavoritesFolder, kBrowser };
    Kind kind = Kind::kFavoritesFolder;
    // The shortcut's path below the Favorites folder, or the browser and its profile (UTF-8;
    // may be empty when the browser's reader did not say).
    std::string where;
};

struct FavoritesHarvest {
    // One install-file line for each shortcut that holds an address, in the order found.
    std::vector<std::string> lines;
    // Where each line came from: origins[i] belongs to lines[i].
    std::vector<HarvestOrigin> origins;
    // File names (as the system gives them) whose key name needed replacement characters.
    std::vector<std::string> renamed;
    // Folders and files that could not be read, each with the reason.
    std::vector<std::string> problems;
};

// The character that stands in a key name for one that CP932 cannot hold.
inline constexpr char kKeyReplacement = '?';

// A key name in CP932 from UTF-8 text, with kKeyReplacement for what CP932 cannot hold and
// for control characters; `replaced` tells whether any was needed.
std::string KeyNameToCp932(std::string_view utf8, bool& replaced);

// Reads every Internet shortcut found under the folder (every file whose name holds "url").
// The key name is the file name up to its first ".url" (any letter case; the whole name when
// that leaves nothing), in CP932, with kKeyReplacement for what CP932 cannot hold and for
// control characters. Files without an address are left out.
FavoritesHarvest HarvestFavoriteShortcuts(const std::filesystem::path& favorites);

} // namespace pagebell
