#include "shell/AppIcon.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <memory>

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

// Nothing is looked up or drawn until somebody asks for the icon: a notification area asks
// after it has embedded the icon, so start-up does not wait for the icon theme (its index is
// parsed on first use) or for drawing sizes nobody shows. The theme's icon, where the desktop
// has one under the application id, wins over the drawing, as installed copies expect.
class AppIconEngine final : public QIconEngine {
public:
    AppIconEngine() : state_(std::make_shared<State>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        if (const QIcon* themed = Themed()) {
            themed->paint(painter, rect, Qt::AlignCenter, mode, state);
        } else {
            painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
        }
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (const QIcon* themed = Themed()) {
            return themed->pixmap(size, mode, state);
        }
        if (mode == QIcon::Normal) {
            return DrawnPixmap(Side(size));
        }
        return Drawn(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (const QIcon* themed = Themed()) {
            return themed->actualSize(size, mode, state);
        }
        const int side = Side(size);
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (const QIcon* themed = Themed()) {
            return themed->availableSizes(mode, state);
        }
        QList<QSize> sizes;
        for (int side : kSizes) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }
    QString iconName() override { return Themed() ? QStringLiteral(PAGEBELL_APP_ID) : QString(); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("PagebellAppIcon"); }
    QIconEngine* clone() const override { return new AppIconEngine(*this); }

private:
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    static constexpr int kLargest = 256;

    struct State {
        bool looked = false;
        QIcon themed;
        QIcon drawn;
        QList<int> drawnSides;
        std::map<int, QPixmap> drawnPixmaps;
    };

    static int Side(const QSize& size) {
        return std::clamp(std::min(size.width(), size.height()), 1, kLargest);
    }
    const QIcon* Themed() {
        if (!state_->looked) {
            state_->looked = true;
            const QIcon themed = QIcon::fromTheme(QStringLiteral(PAGEBELL_APP_ID));
            if (!themed.isNull() && !themed.availableSizes().isEmpty()) {
                state_->themed = themed;
            }
        }
        return state_->themed.isNull() ? nullptr : &state_->themed;
    }
    // The drawing at the size asked for, kept here rather than in the application's pixmap
    // cache: anything in that cache wakes the program every 30 seconds until it is trimmed away.
    const QPixmap& DrawnPixmap(int side) {
        auto drawn = state_->drawnPixmaps.find(side);
        if (drawn == state_->drawnPixmaps.end()) {
            drawn = state_->drawnPixmaps.emplace(side, DrawPageAndBell(side)).first;
        }
        return drawn->second;
    }
    // The drawings as an icon, which makes the disabled and selected looks as for any icon.
    const QIcon& Drawn(const QSize& size) {
        const int side = Side(size);
        if (!state_->drawnSides.contains(side)) {
            state_->drawnSides.append(side);
            state_->drawn.addPixmap(DrawnPixmap(side));
        }
        return state_->drawn;
    }

    // Copies share what was looked up and drawn.
    std::shared_ptr<State> state_;
};

} // namespace

QIcon AppIcon() {
    return QIcon(new AppIconEngine);
}

} // namespace pagebell
