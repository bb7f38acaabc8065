#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pagebell::fuzz {

// A private folder for this fuzzing process, made on first use and removed at exit.
const std::filesystem::path& ScratchFolder();

// Replaces the file's contents with the bytes; aborts when the file cannot be written, since
// then no reader would be tested.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace pagebell::fuzz
