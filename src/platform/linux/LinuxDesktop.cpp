#include "platform/Desktop.h"

#include "platform/EventPump.h"
#include "platform/QtDialogs.h"
#include "platform/linux/PlacesScratch.h"
#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/SystemTray.h"
#include "platform/linux/XdgAssociations.h"
#include "platform/linux/XdgBrowserBookmarks.h"
#include "platform/linux/XdgPaths.h"

#include <QIcon>

namespace pagebell {

Desktop MakeDesktop(const QIcon& programIcon) {
    Desktop desktop;
    desktop.dialogs = std::make_unique<QtDialogs>(programIcon);
    desktop.launcher = std::make_unique<ProcessLauncher>();
    desktop.pump = std::make_unique<EventPump>();
    desktop.paths = std::make_unique<XdgPaths>();
    desktop.tray = std::make_unique<SystemTray>();
    desktop.associations = std::make_unique<XdgAssociations>();
    desktop.bookmarks = std::make_unique<XdgBrowserBookmarks>();
    return desktop;
}

// Copies of a browser's history left by a run that died go now, not at the next look at the
// bookmarks, which may never come.
void RemoveLeftoversOfEarlierRuns() {
    RemoveAbandonedCopies({});
}

} // namespace pagebell
