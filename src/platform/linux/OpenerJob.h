#pragma once

#include "platform/linux/OpenerProcess.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace pagebell {

// RunOpener without waiting: the helper runs while the event loop goes on, and `done` is
// called once, from the event loop, with how the run ended (the helper is killed when it
// takes longer than `timeout`). The job cleans up after itself, or goes with the application.
void StartOpener(const std::filesystem::path& opener, const QStringList& arguments,
                 std::chrono::milliseconds timeout, std::function<void(const OpenerRun&)> done);

} // namespace pagebell
