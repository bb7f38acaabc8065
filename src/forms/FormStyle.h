#pragma once

#include <QColor>
#include <QFont>

class QRect;
class QWidget;

namespace pagebell {

// Colours and faces shared by the program's windows.
namespace colors {
inline const QColor kTeal{0, 128, 128};
inline const QColor kPaleYellow{254, 253, 207}; // list and edit boxes
inline const QColor kLilac{128, 128, 255};      // the install dialog
inline const QColor kButtonFace{240, 240, 240};
} // namespace colors

// "ＭＳ Ｐゴシック" (proportional) and "ＭＳ ゴシック" (fixed) at a height in pixels, which the
// desktop maps to its metric-compatible Japanese faces; in English, the desktop's own faces
// (platform/UiLanguage.h).
QFont PGothic(int pixelHeight, bool bold = false);
QFont Gothic(int pixelHeight, bool bold = false);

// Fills the widget's own background with the colour (Qt widgets are see-through by default).
void SetGround(QWidget& widget, const QColor& color);
// The colour of text drawn by the widget.
void SetTextColor(QWidget& widget, const QColor& color);

// The keyboard focus of a control, drawn over it: a frame one pixel wide round `around`, in black
// or white, whichever stands out from the ground the control stands on. The styles' own focus
// marks, a thin line of a shade near the ground's, are lost on the panels' teal.
void DrawFocusFrame(QWidget& control, const QRect& around);

} // namespace pagebell
