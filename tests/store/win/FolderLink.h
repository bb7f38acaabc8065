#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include <windows.h>
#include <winioctl.h>

namespace pagebell {

// Makes `link` a reparse point leading to the folder `target`: a symbolic link where this user
// may make one, else a junction. False when the system makes neither (Wine makes no reparse
// points).
inline bool MakeFolderLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    const auto isLink = [&] {
        const DWORD attributes = GetFileAttributesW(link.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY |
                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        isLink()) {
        return true;
    }
    RemoveDirectoryW(link.c_str());
    if (!CreateDirectoryW(link.c_str(), nullptr)) {
        return false;
    }
    const HANDLE folder =
        CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return false;
    }
    // REPARSE_DATA_BUFFER's mount point form: the NT path of the target, then an empty name
    // to print.
    const std::wstring substitute = L"\\??\\" + target.wstring();
    const auto substituteBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    struct {
        DWORD tag;
        WORD dataLength;
        WORD reserved;
        WORD substituteOffset;
        WORD substituteLength;
        WORD printOffset;
        WORD printLength;
        wchar_t paths[MAX_PATH * 2];
    } buffer{};
    buffer.tag = IO_REPARSE_TAG_MOUNT_POINT;
    buffer.substituteLength = substituteBytes;
    buffer.printOffset = static_cast<WORD>(substituteBytes + sizeof(wchar_t));
    std::memcpy(buffer.paths, substitute.c_str(), substituteBytes);
    buffer.dataLength = static_cast<WORD>(4 * sizeof(WORD) + substituteBytes + 2 * sizeof(wchar_t));
    DWORD returned = 0;
    const BOOL set = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &buffer,
                                     buffer.dataLength + 8u, nullptr, 0, &returned, nullptr);
    CloseHandle(folder);
    if (!set) {
        RemoveDirectoryW(link.c_str());
    }
    return set && isLink();
}

} // namespace pagebell
