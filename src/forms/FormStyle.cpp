#include "forms/FormStyle.h"

#include "platform/UiLanguage.h"

#include <QPalette>
#include <QWidget>

namespace pagebell {
namespace {

QFont Face(const QString& family, int pixelHeight, bool bold) {
    QFont font{family};
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferMatch);
    return font;
}

} // namespace

QFont PGothic(int pixelHeight, bool bold) {
    return Face(ProportionalFace(), pixelHeight, bold);
}
QFont Gothic(int pixelHeight, bool bold) {
    return Face(FixedFace(), pixelHeight, bold);
}

void SetGround(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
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
