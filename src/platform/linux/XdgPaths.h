#pragma once

#include "platform/Paths.h"

#include <mutex>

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
    // A portable copy whose folder cannot be written but holds its url.dat: the files found
    // there go to `folder` (PrepareDataFolder), which keeps them from then on.
    std::filesystem::path copyFrom;
};
DataFolderChoice ChooseDataFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataHome);

// Root may write to a folder whatever its permissions, so whether the program's own folder
// may be written is asked of the system once, and can be given.
enum class FolderAccess { kWritable, kReadOnly };
FolderAccess AccessTo(const std::filesystem::path& folder);
// A read-only program folder is trusted with the user's entries only where it and the
// program's files in it belong to the user or to root and nobody else may write to them.
DataFolderChoice ChooseDataFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataHome, FolderAccess access);

// Makes the chosen folder and, when it has no url.dat yet, copies into it the program's files
// from `copyFrom`, each whole or not at all (open to the user alone, url.dat last; a url.dat
// that is there is never written over), and leaves a note of the copy for the user
// (kCopiedFromFileName). Returns the folder that holds the data: the chosen one, or, when the
// entries cannot be copied there, the program's own folder, where they are read as they are.
std::filesystem::path PrepareDataFolder(const DataFolderChoice& choice);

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

    // Chosen, and the entries copied, once: the program keeps to one folder while it runs.
    mutable std::once_flag prepared_;
    mutable std::filesystem::path dataFolder_;
};

} // namespace pagebell
