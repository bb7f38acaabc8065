#pragma once

#include "e2e/DesktopSession.h"

namespace pagebell::e2e {

// Clicks inside a window, at a point of its client area.
inline void ClickAt(DesktopSession& desktop, const QString& window, int x, int y) {
    desktop.Run("xdotool", {"mousemove", "--window", window, QString::number(x), QString::number(y),
                            "click", "1"});
}

// The user clicks into the install dialog's check list, goes to its first row and down to
// `row` with the keys and ticks it with the space bar. Rows are a line of the font high, so
// only the first is clicked; a click soon after the last may count as a double click and move
// nothing, so Home goes to the first row.
inline void TickInstallRow(DesktopSession& desktop, const QString& dialog, int row) {
    constexpr int kListLeft = 8, kListTop = 40;
    ClickAt(desktop, dialog, kListLeft + 60, kListTop + 8);
    desktop.Run("xdotool", {"key", "--window", dialog, "Home"});
    for (int down = 0; down < row; ++down) {
        desktop.Run("xdotool", {"key", "--window", dialog, "Down"});
    }
    desktop.Run("xdotool", {"key", "--window", dialog, "space"});
}

} // namespace pagebell::e2e
