#pragma once

#include "e2e/DesktopSession.h"

#include <QImage>
#include <QRect>

namespace pagebell::e2e {

// The editor's client area below its menu bar, in logical pixels.
inline constexpr QSize kEditorClientSize{621, 435};

// Where a top-level window is on the screen, in screen pixels; empty when it is not there.
QRect WindowGeometry(DesktopSession& desktop, const QString& window);

// What the window shows now, as the X server holds it.
QImage WindowPicture(DesktopSession& desktop, const QString& window);

// A control's place in the editor window's picture: `logical` is where it stands in the
// client area, `window` the window's size in screen pixels at screen scale `scale`.
QRect InEditorPicture(const QRect& logical, const QSize& window, int scale);

// How many columns of `area` hold a pixel that stands out from the area's commonest colour:
// how wide whatever is written there is, whatever its colours.
int InkColumns(const QImage& picture, const QRect& area);

} // namespace pagebell::e2e
