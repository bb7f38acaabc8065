#pragma once

#include "platform/Taskbar.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace pagebell {

// The banner's glide toward the corner of the screen beside the notification area: 100 steps
// of a whole number of pixels along each axis, with one extra pixel (the nudge) on every
// period-th step so that the remainder of the distance is covered as well.
struct Glide {
    static constexpr int kSteps = 100;

    int dx = 0;
    int dy = 0;
    int xPeriod = 0; // 0: no nudges
    int yPeriod = 0;
    int xNudge = 1;
    int yNudge = 1;
    QString text; // the arrow text that points at the icon

    // Where the banner stands after step `step` (0 to 99) when it stood at `from` before it.
    QPoint Step(QPoint from, int step) const;
    // Where the banner stands after all the steps.
    QPoint End(QPoint from) const;
};

Glide PlanGlide(const TaskbarPosition& taskbar, QSize screen, const QRect& banner);

} // namespace pagebell
