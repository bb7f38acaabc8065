#pragma once

#include <filesystem>

namespace pagebell {

// Where the program's files live.
class Paths {
public:
    virtual ~Paths() = default;
    // The running program's full path.
    virtual std::filesystem::path ExecutablePath() const = 0;
    // The folder for url.dat, info.pb and the install file: the program's own folder when the
    // program may write there and nobody else may, else the user's data folder for Pagebell
    // (created on demand, open to the user alone).
    virtual std::filesystem::path DataFolder() const = 0;
    virtual std::filesystem::path TempFolder() const = 0;
    // The folder whose entries the desktop starts at login.
    virtual std::filesystem::path StartupFolder() const = 0;
    // The folder of Internet shortcut (.url) files.
    virtual std::filesystem::path FavoritesFolder() const = 0;
    // The program's own folder when it would hold the data as a portable copy's but others may
    // write there, so the data is kept in the user's data folder instead; empty otherwise.
    virtual std::filesystem::path ProgramFolderOpenToOthers() const { return {}; }
};

} // namespace pagebell
