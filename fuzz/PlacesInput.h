#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagebell::fuzz {

// How one input holds a profile's places.sqlite and, if there is one, the write-ahead log
// beside it: the database's bytes, then this line and the log's bytes.
inline constexpr std::string_view kLogMarker = "\n--- places.sqlite-wal ---\n";

struct PlacesFiles {
    std::string_view database;
    std::optional<std::string_view> log;
};

inline PlacesFiles SplitPlacesInput(std::string_view input) {
    const std::size_t marker = input.find(kLogMarker);
    if (marker == std::string_view::npos) {
        return {input, std::nullopt};
    }
    return {input.substr(0, marker), input.substr(marker + kLogMarker.size())};
}

inline std::string JoinPlacesInput(std::string_view database, std::string_view log) {
    return std::string(database) + std::string(kLogMarker) + std::string(log);
}

} // namespace pagebell::fuzz
