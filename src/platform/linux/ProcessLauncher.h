#pragma once

#include "platform/Launcher.h"

#include <QUrl>

#include <functional>

namespace pagebell {

// Starts the browser without a shell in between. A desktop entry is launched by its Exec
// rules through GIO (wrappers such as env or flatpak, options, quoting, field codes); any
// other path is started as a program. The address is always one argument, and one that
// begins with "-" is refused so that it can never be read as a browser option. When no
// browser is known, the desktop's own opener is asked instead.
class ProcessLauncher final : public Launcher {
public:
    using DesktopOpener = std::function<bool(const QUrl&)>;

    ProcessLauncher();
    explicit ProcessLauncher(DesktopOpener desktopOpener);

    LaunchResult Open(const std::string& browserPath, const std::string& url) override;

private:
    LaunchResult OpenWithDesktop(const QString& address) const;

    DesktopOpener desktopOpener_;
};

} // namespace pagebell
