#pragma once

#include <QColor>
#include <QSize>

namespace pagebell {

class TGlimButton;

inline constexpr QSize kGlimButtonSize{73, 25};
inline constexpr QSize kWideGlimButtonSize{89, 25}; // the install dialog's buttons

inline constexpr int kCaptionPixelHeight = 13;
inline constexpr int kSmallCaptionPixelHeight = 12; // long captions such as "イベント情報"

// Gives a button the look every window of the program uses: a white bold underlined caption
// on the window's ground, yellow under the pointer, a plain dark caption on button face when
// focused, a bevel of 2 and the hand pointer. Every button takes the keyboard focus in the tab
// order, so each window can be worked from the keyboard alone; a click leaves the focus where
// it is. Position and size stay as they are.
void ApplyStandardLook(TGlimButton& button, const QColor& ground,
                       int captionPixelHeight = kCaptionPixelHeight);

// After the caption and the size are given: a caption too wide for the button inside its
// bevel (a translation longer than the Japanese, say) is drawn a pixel smaller at a time until
// it fits, in each of the button's looks, down to kSmallestCaptionPixelHeight.
inline constexpr int kSmallestCaptionPixelHeight = 9;
void FitCaption(TGlimButton& button);

} // namespace pagebell
