#pragma once

#include "platform/Launcher.h"

#include <QString>

#include <filesystem>

namespace pagebell {

// Starts the browser without a shell in between. A desktop entry (or, when none is known or it
// no longer loads, the desktop's handler of the address's scheme) is launched by the helper
// pagebell-open, which loads GIO for the launch alone and says whether the browser started or,
// for one started through D-Bus activation, took the address. Any other path is started as a
// program. The address is always one argument, and one that begins with "-" is refused so that
// it can never be read as a browser option.
class ProcessLauncher final : public Launcher {
public:
    // With the helper that came with the program.
    ProcessLauncher();
    explicit ProcessLauncher(std::filesystem::path opener);

    LaunchResult Open(const std::string& browserPath, const std::string& url) override;

private:
    LaunchResult OpenWithHelper(const QString& entry, const QString& address) const;

    std::filesystem::path opener_;
};

} // namespace pagebell
