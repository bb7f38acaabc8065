#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pagebell {

// The whole file as bytes; StoreError when it cannot be opened or read.
std::string ReadWholeFile(const std::filesystem::path& path);

// At most `limit` bytes from the start of a regular file; StoreError when it cannot be opened
// or read, or is no regular file (a pipe or a device is never waited on).
std::string ReadRegularFileStart(const std::filesystem::path& path, std::size_t limit);

// Writes the bytes to a new temporary file in the same folder, flushes it to the disk and
// renames it over `path`, so the old file stays whole until the new one is complete.
// Throws StoreError, with the old file untouched, when any step fails.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace pagebell
