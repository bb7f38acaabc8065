#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace pagebell {

// What a later start and the copy that holds the data folder say on the pipe: the same lines
// as on Linux.
constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kShownAnswer = "shown\n";
// Longer than either line: what a client says beyond this is not a request of ours.
constexpr std::size_t kLineLimit = 64;
// How long the holder waits for a client to say its line and to hang up after the answer.
constexpr std::chrono::milliseconds kClientPatience{2000};

} // namespace pagebell
