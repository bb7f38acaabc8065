#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

// The least a program can do to move the same bytes through a file: the baselines that the
// entry file's load and save are measured against. Each throws std::system_error on failure.
namespace pagebell::raw {

// Opens the file and reads `size` bytes into a new uninitialised buffer with one read call
// (looping only on short reads); the buffer is what a whole-file loader must allocate too.
std::unique_ptr<char[]> ReadFile(const std::filesystem::path& path, std::size_t size);

// Truncates the file in place and writes the bytes; no flush to the disk.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The same steps as the store's safe save: a temporary file in the same folder, write,
// fsync, close, rename over `path`, fsync of the folder.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace pagebell::raw
