#pragma once

#include "platform/Taskbar.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace pagebell {

// What the desktop tells of where the tray icon is. Any part may be missing: a desktop
// without a window manager keeps no work area (the available area is then the whole screen),
// a StatusNotifierItem panel does not say where it drew the icon.
struct IconPlace {
    QRect screen;            // the screen the icon is on
    QRect available;         // the part of it the desktop leaves to windows
    TaskbarPosition taskbar; // the panel; unknown when its rectangle is empty
    QRect icon;              // empty when not known
};

// The side the banner's arrow is on and the way it points.
struct Pointer {
    int edge = TaskbarPosition::kBottom; // the screen edge the icon is at; the arrow points there
    bool leads = false;                  // the arrow comes before the text (the icon lies left)
};

// The banner's glide from where it stands to its place beside the icon, in equal steps.
struct Glide {
    static constexpr int kSteps = 100;

    QPoint from;
    QPoint to;
    Pointer pointer;
    QString text; // the arrow text that points at the icon

    // Where the banner stands after step `step` (0 to kSteps - 1); the last step ends at `to`.
    QPoint Step(int step) const;
};

// Where the arrow's middle is within the banner when it shows `text`.
using ArrowPlace = std::function<QPoint(const QString& text, const Pointer& pointer)>;

QRect FromScreenRect(const ScreenRect& rect);

// The part of the icon's screen the banner may end on: the available area less the panel (or
// the icon) where the desktop keeps no work area.
QRect UsableArea(const IconPlace& place);
Pointer PointerToward(const IconPlace& place);
QString PointerText(const Pointer& pointer);
// The banner ends against the panel's side of the usable area with its arrow over against
// the icon (the corner at the panel's right or bottom end when the icon's place is not known),
// and wholly within the usable area.
Glide PlanGlide(const IconPlace& place, const QRect& banner, const ArrowPlace& arrowAt);

// Where the banner stands clear of another window's frame (the editor's), centred on it and
// `gap` pixels away: above it, else below it; where neither fits the area, as high as it can
// below the window's title and menu bars (which end at `barsBottom`), whatever else it covers.
QPoint ClearOf(const QRect& frame, int barsBottom, QSize banner, const QRect& area, int gap);

} // namespace pagebell
