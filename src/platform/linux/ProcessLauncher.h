#pragma once

#include "platform/Launcher.h"

#include <QString>
#include <QStringList>

namespace pagebell {

// Starts the browser directly, the address as its only argument, with no shell in between.
class ProcessLauncher final : public Launcher {
public:
    void Open(const std::string& browserPath, const std::string& url) override;
};

struct LaunchCommand {
    QString program;
    QStringList arguments;
};

// The program and arguments for an address, or an empty program when nothing may be started:
// no browser, or an address that starts with "-" and would be read as a browser option.
LaunchCommand MakeLaunchCommand(const std::string& browserPath, const std::string& url);

} // namespace pagebell
