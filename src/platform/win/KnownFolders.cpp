#include "platform/win/KnownFolders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace pagebell {
namespace {

// Made from the shell's UTF-16 as it is: a path from bytes would pass through the ANSI code
// page and lose what it cannot hold.
std::filesystem::path KnownFolder(REFKNOWNFOLDERID id, DWORD flags = KF_FLAG_DEFAULT) {
    wchar_t* folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, flags, nullptr, &folder)) && folder) {
        path = std::filesystem::path(std::wstring(folder));
    }
    CoTaskMemFree(folder);
    return path;
}

} // namespace

std::filesystem::path FavoritesFolder() {
    return KnownFolder(FOLDERID_Favorites);
}

// Made when it is missing, as after a user removed it: the shortcut goes there all the same.
std::filesystem::path StartupFolder() {
    return KnownFolder(FOLDERID_Startup, KF_FLAG_CREATE);
}

std::filesystem::path RoamingAppDataFolder() {
    return KnownFolder(FOLDERID_RoamingAppData);
}

} // namespace pagebell
