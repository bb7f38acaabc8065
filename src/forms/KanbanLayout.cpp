// The banner's frame, texts and buttons.
#include "forms/FormStyle.h"
#include "forms/Kanban.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pagebell {
namespace {

constexpr QSize kClientSize{689, 85};
constexpr int kFrameWidth = 3;

QLabel* AddMessage(QWidget* parent, QPoint at, const QColor& color) {
    auto* label = new QLabel(
        QCoreApplication::translate("KanbanLayout", "Pagebellのご利用ありがとうございます。"),
        parent);
    label->setGeometry(QRect(at, QSize(670, 24)));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(Gothic(23, true));
    SetTextColor(*label, color);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QPushButton* AddButton(QWidget* parent, QPoint at, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(QRect(at, QSize(75, 25)));
    return button;
}

} // namespace

void TfrmKanban::BuildLayout() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setFixedSize(kClientSize);
    setFont(PGothic(12));
    SetGround(*this, colors::kButtonFace);

    lbMes2 = AddMessage(this, {6, 26}, Qt::black);
    lbMes1 = AddMessage(this, {5, 24}, colors::kTeal);

    Image1 = new QLabel(this);
    Image1->setGeometry(528, 52, 32, 32);
    Image1->hide();

    btClose = AddButton(this, {312, 56}, tr("閉じる"));
    btOk = AddButton(this, {160, 56}, tr("はい"));
    setTabOrder(btClose, btOk);
}

namespace {

// While it points, the message stands against the side of the banner its arrow is on, so
// that the arrow comes as near the icon as the screen lets the banner go.
QRect PointingLine(const QLabel& message, const Pointer& pointer, int bannerWidth) {
    QRect line = message.geometry();
    line.moveLeft(pointer.leads ? kFrameWidth + 2 : bannerWidth - kFrameWidth - 3 - line.width());
    return line;
}

} // namespace

void TfrmKanban::ShowPointer(const QString& text, const Pointer& pointer) {
    const Qt::Alignment side = pointer.leads ? Qt::AlignLeft : Qt::AlignRight;
    const QRect line = PointingLine(*lbMes1, pointer, width());
    lbMes1->setGeometry(line);
    lbMes2->setGeometry(line.translated(1, 2));
    for (QLabel* label : {lbMes1, lbMes2}) {
        label->setAlignment(side | Qt::AlignTop);
    }
    SetMessage(text);
}

// The arrow is the message's first or last character.
QPoint TfrmKanban::ArrowCentre(const QString& text, const Pointer& pointer) const {
    const QRect line = PointingLine(*lbMes1, pointer, width());
    if (text.isEmpty()) {
        return line.center();
    }
    const QFontMetrics metrics(lbMes1->font());
    const int x = pointer.leads
                      ? line.left() + metrics.horizontalAdvance(text.front()) / 2
                      : line.left() + line.width() - metrics.horizontalAdvance(text.back()) / 2;
    return {x, line.top() + metrics.height() / 2};
}

void TfrmKanban::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(colors::kTeal, kFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline: 3 / 2 gives an inset of 1, so the left stroke covers
    // pixels 0 to 2 and the right one 686 to 688.
    const int inset = kFrameWidth / 2;
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

} // namespace pagebell
