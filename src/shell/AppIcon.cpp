#include "shell/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pagebell {
namespace {

QPixmap DrawBell(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 128, 128));
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);

    QPainterPath bell;
    bell.moveTo(s * 0.50, s * 0.16);
    bell.cubicTo(s * 0.30, s * 0.16, s * 0.26, s * 0.36, s * 0.26, s * 0.52);
    bell.lineTo(s * 0.18, s * 0.72);
    bell.lineTo(s * 0.82, s * 0.72);
    bell.lineTo(s * 0.74, s * 0.52);
    bell.cubicTo(s * 0.74, s * 0.36, s * 0.70, s * 0.16, s * 0.50, s * 0.16);
    painter.setBrush(QColor(255, 221, 0));
    painter.setPen(QPen(QColor(90, 60, 0), qMax(1.0, s / 32)));
    painter.drawPath(bell);
    painter.drawEllipse(QPointF(s * 0.50, s * 0.79), s * 0.08, s * 0.08);
    return pixmap;
}

} // namespace

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        icon.addPixmap(DrawBell(size));
    }
    return icon;
}

} // namespace pagebell
