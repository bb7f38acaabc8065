#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pagebell {

// Paths as the store's UTF-8 texts and back. A path's own narrow text is not UTF-8 on every
// system (Windows widens a narrow text byte by byte), so names and messages go through these.
// Bytes that are no UTF-8 pass through unchanged where the system's paths are bytes.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace pagebell
