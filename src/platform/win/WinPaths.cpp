#include "platform/win/WinPaths.h"

#include "platform/win/KnownFolders.h"

#include <windows.h>

#include <string>
#include <system_error>

namespace pagebell {
namespace {

// Whether a file can be made in the folder: the folder's attributes do not tell (a read-only
// folder still takes files, Program Files refuses them by its access list).
bool MayWriteIn(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / L".pagebell-write-probe";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

} // namespace

std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& appData) {
    if (MayWriteIn(programFolder)) {
        return programFolder;
    }
    const std::filesystem::path folder = appData / L"Pagebell";
    std::error_code ignored; // a folder that cannot be made is reported when url.dat is saved
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path WinPaths::ExecutablePath() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::filesystem::path WinPaths::DataFolder() const {
    return DataFolderFor(ExecutablePath().parent_path(), RoamingAppDataFolder());
}

std::filesystem::path WinPaths::TempFolder() const {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? DataFolder() : folder;
}

std::filesystem::path WinPaths::StartupFolder() const {
    return pagebell::StartupFolder();
}

std::filesystem::path WinPaths::FavoritesFolder() const {
    return pagebell::FavoritesFolder();
}

} // namespace pagebell
