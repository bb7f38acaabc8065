#pragma once

#include "platform/Launcher.h"

namespace pagebell {

// Opens addresses through the shell (ShellExecuteW): a browser given as a program gets the
// address as its one argument, quoted by the command-line rules; without a browser the shell
// opens the address with its own handler. An address that begins with "-" is refused so that
// it can never be read as a browser option.
class ShellLauncher final : public Launcher {
public:
    LaunchResult Open(const std::string& browserPath, const std::string& url) override;
};

} // namespace pagebell
