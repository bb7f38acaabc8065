#pragma once

#include "e2e/DesktopSession.h"

namespace pagebell::e2e {

// Clicks inside a window, at a point of its client area.
inline void ClickAt(DesktopSession& desktop, const QString& window, int x, int y) {
    desktop.Run("xdotool", {"mousemove", "--window", window, QString::number(x), QString::number(y),
                            "click", "1"});
}

// The user clicks a row of the install dialog's check list and ticks it with the space bar.
inline void TickInstallRow(DesktopSession& desktop, const QString& dialog, int row) {
    constexpr int kListLeft = 8, kListTop = 40, kRowHeight = 12;
    ClickAt(desktop, dialog, kListLeft + 60, kListTop + 2 + row * kRowHeight + kRowHeight / 2);
    desktop.Run("xdotool", {"key", "--window", dialog, "space"});
}

} // namespace pagebell::e2e
