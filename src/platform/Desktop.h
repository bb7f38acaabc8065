#pragma once

#include "platform/Associations.h"
#include "platform/BrowserBookmarks.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Pump.h"
#include "platform/TrayIcon.h"

#include <memory>

class QIcon;

namespace pagebell {

// The services of the desktop the program runs on, as the forms are handed them. Each system's
// folder makes its own (MakeDesktop); the program's main() is the same for every system.
struct Desktop {
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Launcher> launcher;
    std::unique_ptr<Pump> pump;
    std::unique_ptr<Paths> paths;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<Associations> associations;
    std::unique_ptr<BrowserBookmarks> bookmarks;
};

// Boxes carry `programIcon`.
Desktop MakeDesktop(const QIcon& programIcon);

// Removes what a run of the program that died left behind, such as copies of a browser's
// history; called at start, once this copy holds its data folder.
void RemoveLeftoversOfEarlierRuns();

} // namespace pagebell
