#include "shell/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#ifndef PAGEBELL_APP_ID
#error "PAGEBELL_APP_ID must name the program's icon"
#endif

namespace pagebell {
namespace {

const QColor kOutline(0x5c, 0x3d, 0x00);
const QColor kPageOutline(0x06, 0x48, 0x46);
const QColor kBellDark(0xe6, 0xa1, 0x00);

// The shapes of data/icons/<id>.svg, on its 256 grid.
QPixmap DrawPageAndBell(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);

    QLinearGradient tile(0, 8, 0, 248);
    tile.setColorAt(0, QColor(0x17, 0xa3, 0xa0));
    tile.setColorAt(1, QColor(0x0a, 0x66, 0x64));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    QPen pageLine(kPageOutline, 8);
    pageLine.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pageLine);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{36, 32}, {132, 32}, {168, 68}, {168, 204}, {36, 204}}));
    painter.setBrush(QColor(0xcf, 0xe7, 0xe6));
    painter.drawPolygon(QPolygonF({{132, 32}, {132, 68}, {168, 68}}));
    painter.setPen(QPen(QColor(0x5f, 0xa9, 0xa7), 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(62, 96, 138, 96));
    painter.drawLine(QLineF(62, 128, 112, 128));
    painter.drawLine(QLineF(62, 160, 96, 160));

    QPen bellLine(kOutline, 8);
    bellLine.setJoinStyle(Qt::RoundJoin);
    painter.setPen(bellLine);
    painter.setBrush(kBellDark);
    painter.drawEllipse(QPointF(172, 86), 12, 12);
    QPainterPath bell;
    bell.moveTo(172, 94);
    bell.cubicTo(140, 94, 128, 120, 128, 148);
    bell.cubicTo(128, 172, 120, 186, 104, 198);
    bell.lineTo(240, 198);
    bell.cubicTo(224, 186, 216, 172, 216, 148);
    bell.cubicTo(216, 120, 204, 94, 172, 94);
    QLinearGradient body(128, 0, 216, 0);
    body.setColorAt(0, QColor(0xff, 0xf0, 0x7a));
    body.setColorAt(0.5, QColor(0xff, 0xcf, 0x1a));
    body.setColorAt(1, kBellDark);
    painter.setBrush(body);
    painter.drawPath(bell);
    painter.setBrush(kBellDark);
    painter.drawEllipse(QPointF(172, 220), 14, 14);
    painter.setPen(QPen(kOutline, 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(102, 198, 240, 198));
    QPainterPath shine;
    shine.moveTo(146, 124);
    shine.cubicTo(146, 112, 154, 104, 164, 102);
    painter.setPen(QPen(QColor(255, 255, 255, 204), 8, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shine);
    return pixmap;
}

} // namespace

QIcon AppIcon() {
    QIcon drawn;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        drawn.addPixmap(DrawPageAndBell(size));
    }
    return QIcon::fromTheme(QStringLiteral(PAGEBELL_APP_ID), drawn);
}

} // namespace pagebell
