/*
 * Sets a caption button's fonts, colours and focus behaviour, then shrinks its captions to the
 * button's width. ApplyStandardLook replaces the fonts of all three looks at their starting size,
 * so FitCaption must run after it.
 */
#include "controls/GlimButtonLook.h"

#include "controls/GlimButton.h"
#include "platform/UiLanguage.h"

#include <QFontMetrics>
#include <QPalette>

namespace pagebell {

namespace {

QFont GothicFont(int pixelHeight) {
    QFont font(ProportionalFace());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

CaptionFont CaptionOnGround(int pixelHeight, const QColor& color) {
    QFont font = GothicFont(pixelHeight);
    font.setBold(true);
    font.setUnderline(true);
    return {font, color};
}

} // namespace

void ApplyStandardLook(TGlimButton& button, const QColor& ground, int captionPixelHeight) {
    const QPalette& palette = button.palette();
    button.SetHojiFont(CaptionOnGround(captionPixelHeight, Qt::white));
    button.SetHojiColor(ground);
    button.SetActiveFont(CaptionOnGround(captionPixelHeight, Qt::yellow));
    button.SetActiveColor(ground);
    // The focused caption starts at 12 pixels whatever captionPixelHeight says, and takes its
    // colours from the button's palette.
    button.SetFocusFont({GothicFont(12), palette.color(QPalette::WindowText)});
    button.SetFocusColor(palette.color(QPalette::Button));
    button.SetBtnBevel(2);
    button.SetGetFocus(true);
    button.SetCanMouseFocus(false);
    button.SetBtnTabStop(true);
    button.setCursor(Qt::PointingHandCursor);
}

namespace {

// The font made smaller until the caption fits `room`.
QFont Fitted(QFont font, const QString& caption, int room) {
    // Stops at the smallest height even when the caption is still too wide. A font sized in points
    // reports a pixel size of -1 and passes through unchanged.
    while (font.pixelSize() > kSmallestCaptionPixelHeight &&
           QFontMetrics(font).horizontalAdvance(caption) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

} // namespace

void FitCaption(TGlimButton& button) {
    const QString caption = QString(button.Caption()).remove(u'&');
    // The bevel takes its width on both sides: a button 73 wide with a bevel of 2 leaves 69
    // pixels.
    const int room = button.width() - 2 * button.GetBtnBevel();
    const auto fitted = [&](CaptionFont look) {
        look.font = Fitted(look.font, caption, room);
        return look;
    };
    button.SetHojiFont(fitted(button.GetHojiFont()));
    button.SetActiveFont(fitted(button.GetActiveFont()));
    button.SetFocusFont(fitted(button.GetFocusFont()));
}

} // namespace pagebell
