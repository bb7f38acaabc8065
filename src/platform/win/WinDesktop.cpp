#include "platform/Desktop.h"

#include "platform/EventPump.h"
#include "platform/QtDialogs.h"
#include "platform/win/ShellLauncher.h"
#include "platform/win/WinAssociations.h"
#include "platform/win/WinPaths.h"
#include "platform/win/WinSystemTray.h"

#include <QIcon>

namespace pagebell {

Desktop MakeDesktop(const QIcon& programIcon) {
    Desktop desktop;
    desktop.dialogs = std::make_unique<QtDialogs>(programIcon);
    desktop.launcher = std::make_unique<ShellLauncher>();
    desktop.pump = std::make_unique<EventPump>();
    desktop.paths = std::make_unique<WinPaths>();
    desktop.tray = std::make_unique<WinSystemTray>();
    desktop.associations = std::make_unique<WinAssociations>();
    // The favourites come from the Favorites folder; the browsers' own bookmarks are not read
    // on Windows yet.
    desktop.bookmarks = std::make_unique<NoBrowsers>();
    return desktop;
}

void RemoveLeftoversOfEarlierRuns() {}

} // namespace pagebell
