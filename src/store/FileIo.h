#pragma once

#include "store/OsFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pagebell {

// A file open for reading front to back in pieces. FileAccessError when it cannot be opened
// or read, or is no regular file or larger than kLargestFile: a pipe or a device named like
// a data file is never waited on.
class FileReader {
public:
    static constexpr std::uintmax_t kLargestFile = std::uintmax_t{1} << 30;

    explicit FileReader(const std::filesystem::path& path);

    // Up to `room` more bytes into `into`; 0 at the end of the file.
    std::size_t Read(char* into, std::size_t room);
    std::size_t BytesRead() const { return read_; }
    // The size the file had when it was opened; it may grow or shrink while being read.
    std::size_t SizeAtOpen() const { return sizeAtOpen_; }

private:
    std::filesystem::path path_;
    OsFile file_;
    std::size_t sizeAtOpen_ = 0;
    std::size_t read_ = 0;
};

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
