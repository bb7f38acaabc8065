#pragma once

#include "platform/Launcher.h"

#include <QStringList>

#include <chrono>
#include <filesystem>
#include <optional>

namespace pagebell {

// Starts the browser without a shell in between, through the helper pagebell-open, which
// loads GIO for the launch alone. A desktop entry (or, when none is known or it no longer
// loads, the desktop's handler of the address's scheme) is launched by its rules; any other
// path is started as a program. The helper says whether the browser started and did not fail
// at once or, for one started through D-Bus activation, took the address. The address is
// always one argument, and one that begins with "-" is refused so that it can never be read
// as a browser option.
class ProcessLauncher final : public Launcher {
public:
    // With the helper that came with the program.
    ProcessLauncher();
    explicit ProcessLauncher(std::filesystem::path opener);
    // `timeout` bounds each run of the helper.
    ProcessLauncher(std::filesystem::path opener, std::chrono::milliseconds timeout);

    LaunchResult Open(const std::string& browserPath, const std::string& url) override;
    // The helper runs while the event loop goes on; its answer comes from the event loop.
    void OpenLater(const std::string& browserPath, const std::string& url, Outcome done) override;

private:
    // The helper's arguments for the address, or why it is not opened at all.
    struct HelperCall {
        QStringList arguments;
        std::optional<LaunchResult> refused;
    };
    static HelperCall CallFor(const std::string& browserPath, const std::string& url);

    std::filesystem::path opener_;
    std::chrono::milliseconds timeout_;
};

} // namespace pagebell
