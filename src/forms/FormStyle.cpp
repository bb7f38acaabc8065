/*
 * Builds the program's fonts and recolours single widgets by changing a copy of their palette, so
 * the roles not named here keep their colours.
 */
#include "forms/FormStyle.h"

#include <QPalette>
#include <QWidget>

namespace pagebell {
namespace {

QFont Face(const char* family, int pixelHeight, bool bold) {
    QFont font{QString::fromUtf8(family)};
    // Pixels rather than points, so the text size does not follow the screen's DPI.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferMatch);
    return font;
}

} // namespace

QFont PGothic(int pixelHeight, bool bold) {
    return Face("ＭＳ Ｐゴシック", pixelHeight, bold);
}
QFont Gothic(int pixelHeight, bool bold) {
    return Face("ＭＳ ゴシック", pixelHeight, bold);
}

void SetGround(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    // Edit and list boxes paint their inside with Base, plain widgets with Window.
    palette.setColor(QPalette::Base, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void SetTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

} // namespace pagebell
