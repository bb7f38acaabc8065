#pragma once

#include <QString>

namespace pagebell {

class TUrlList;

// The tray icon's tip: the program's name, the armed entry that opens next and its time, and
// how many pages wait in the popup list (`waiting`), within TrayIcon::kTipLimit; a key name
// too long for that is cut short with "…".
QString TrayTipText(const TUrlList& urls, int waiting, double now);

} // namespace pagebell
