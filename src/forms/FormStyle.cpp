#include "forms/FormStyle.h"

#include "platform/UiLanguage.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace pagebell {
namespace {

// The colour seen behind the widget: its own ground when it fills it, else that of the nearest
// widget under it that does.
QColor GroundBehind(const QWidget& widget) {
    const QWidget* filled = &widget;
    while (!filled->autoFillBackground() && filled->parentWidget()) {
        filled = filled->parentWidget();
    }
    return filled->palette().color(filled->backgroundRole());
}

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

// Filled bands rather than a pen: one logical pixel on each side, whole device pixels at any
// screen scale, so the frame neither blurs nor thins on a dense screen.
void DrawFocusFrame(QWidget& control, const QRect& around) {
    const QRect frame = around.intersected(control.rect());
    if (frame.width() < 2 || frame.height() < 2) {
        return;
    }
    const QColor color = qGray(GroundBehind(control).rgb()) < 128 ? Qt::white : Qt::black;
    QPainter painter(&control);
    painter.fillRect(frame.left(), frame.top(), frame.width(), 1, color);
    painter.fillRect(frame.left(), frame.bottom(), frame.width(), 1, color);
    painter.fillRect(frame.left(), frame.top(), 1, frame.height(), color);
    painter.fillRect(frame.right(), frame.top(), 1, frame.height(), color);
}

} // namespace pagebell
