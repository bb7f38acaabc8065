#pragma once

#include <QRect>

namespace pagebell {

// Where the desktop's panel with the notification area lies: the screen edge it is docked to
// and its rectangle in screen coordinates. A desktop that reserves no edge gives a left edge
// and an empty rectangle at 0, 0.
struct TaskbarPosition {
    enum Edge { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    int edge = kLeft;
    QRect rect{0, 0, 0, 0};
};

// The panel as the part of the screen that the desktop keeps from windows: the strip between
// the screen's geometry and its available geometry (the widest strip when there are several).
TaskbarPosition TaskbarFromScreen(const QRect& geometry, const QRect& available);

// The panel of the primary screen.
TaskbarPosition FindTaskbar();

} // namespace pagebell
