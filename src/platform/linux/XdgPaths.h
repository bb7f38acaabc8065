#pragma once

#include "platform/Paths.h"

namespace pagebell {

// $HOME, or Qt's home path when it is unset or empty.
std::filesystem::path HomeFolder();
// The folder an XDG base-directory variable names when it holds an absolute path, else
// `fallback`.
std::filesystem::path XdgBaseFolder(const char* variable, const std::filesystem::path& fallback);

// The folder that holds url.dat and the program's other files, for a program in
// `programFolder`: that folder itself for a copy unpacked where its user may write (a portable
// install), otherwise `dataHome`/pagebell. A copy installed with its menu entry (in
// <prefix>/bin, the entry in <prefix>/share/applications) counts as installed even where its
// user may write to <prefix>/bin, as root may to /usr/bin; so does a copy run in the folder
// where it was built (one that holds CMakeCache.txt), which a clean build would wipe out.
// A portable copy keeps its data beside itself only where the folder and the program's files
// in it are the user's own and closed to others' writes; otherwise in `dataHome`/pagebell.
std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& dataHome);

// Makes the data folder, if it is not there, open to its user alone: it holds the user's
// schedule and harvested bookmarks. A folder that is there keeps its permissions.
void MakeDataFolder(const std::filesystem::path& folder);

struct DataFolderChoice {
    std::filesystem::path folder;
    bool programFolderOpenToOthers = false; // it would have been the program's own folder
};
DataFolderChoice ChooseDataFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataHome);

// Folders on a freedesktop.org desktop: autostart under $XDG_CONFIG_HOME, data under
// $XDG_DATA_HOME, favourites in ~/Favorites.
class XdgPaths final : public Paths {
public:
    std::filesystem::path ExecutablePath() const override;
    std::filesystem::path DataFolder() const override;
    std::filesystem::path TempFolder() const override;
    std::filesystem::path StartupFolder() const override;
    std::filesystem::path FavoritesFolder() const override;
    std::filesystem::path ProgramFolderOpenToOthers() const override;

private:
    DataFolderChoice Choice() const;
};

} // namespace pagebell
