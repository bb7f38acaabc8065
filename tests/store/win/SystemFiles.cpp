#include "store/SystemFiles.h"

#include "store/win/FolderLink.h"

#include <windows.h>

namespace pagebell::test {

bool MakeFolderLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    return pagebell::MakeFolderLink(link, target);
}

// Wine answers success and makes nothing: the link counts only when it is there.
bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool NamesMayHoldControlCharacters() {
    return false;
}

} // namespace pagebell::test
