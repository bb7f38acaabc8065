#include "controls/GlimButtonLook.h"

#include "controls/GlimButton.h"

#include <QPalette>

namespace pagebell {

namespace {

QFont GothicFont(int pixelHeight) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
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
    button.SetFocusFont({GothicFont(12), palette.color(QPalette::WindowText)});
    button.SetFocusColor(palette.color(QPalette::Button));
    button.SetBtnBevel(2);
    button.SetGetFocus(true);
    button.SetCanMouseFocus(false);
    button.SetBtnTabStop(true);
    button.setCursor(Qt::PointingHandCursor);
}

} // namespace pagebell
