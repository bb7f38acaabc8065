/*
 * Makes symbolic links through std::filesystem; a failure throws filesystem_error, so false is
 * never returned.
 */
#include "store/SystemFiles.h"

namespace pagebell::test {

bool MakeFolderLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    // The standard call takes the target first, the reverse of this function.
    std::filesystem::create_directory_symlink(target, link);
    return true;
}

bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    std::filesystem::create_symlink(target, link);
    return true;
}

bool NamesMayHoldControlCharacters() {
    return true;
}

} // namespace pagebell::test
