#pragma once

#include "e2e/DesktopSession.h"

#include <string>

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

// The user presses the dialog's データの追加 (Add to list), answers the word that follows (titled
// `noticeTitle`) with Return, and the editor opens for the new entries' times; its picture is
// taken as `picture`. Empty when all went so, else what did not happen.
inline std::string AddTickedAndOpenTheEditor(DesktopSession& desktop, const QString& dialog,
                                             const QString& noticeTitle, const QString& picture) {
    using namespace std::chrono_literals;
    ClickAt(desktop, dialog, 424 + 44, 400 + 12);
    const QString told = desktop.WaitForProgramWindow(noticeTitle, 10s);
    if (told.isEmpty()) {
        return "no word about giving the entries their times";
    }
    desktop.PressReturnIn(told);
    if (desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 10s).isEmpty()) {
        return "the editor did not open";
    }
    desktop.Screenshot(picture);
    return {};
}

} // namespace pagebell::e2e
