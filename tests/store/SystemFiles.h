#pragma once

#include <filesystem>

// What the store's tests make in folders that differs by system; each system's folder of
// tests/store implements these.
namespace pagebell::test {

// A link at `link` to the folder `target`; false where the system makes none for this user.
bool MakeFolderLink(const std::filesystem::path& link, const std::filesystem::path& target);
// A link at `link` to `target`, which need not exist; false where the system makes none.
bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target);
// Whether a file's name may hold control characters such as a line break.
bool NamesMayHoldControlCharacters();

} // namespace pagebell::test
