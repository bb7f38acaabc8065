/*
 * Steps the whole number in an attached line edit from a pair of painted arrows or the box's own
 * Up and Down keys. Mouse presses, the repeat timer and the filtered key events all end in Step,
 * which reads the box's text afresh, so typing between two steps is honoured. pressed_ links the
 * mouse handlers, the timer and the painting: a press sets it, Repeat compares it with the arrow
 * under the pointer, and Release clears it.
 */
#include "controls/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <qdrawutil.h>

#include <algorithm>

namespace pagebell {
namespace {

// A held arrow waits a moment before it repeats, as keys do.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), repeat_(new QTimer(this)) {
    // The box keeps the keyboard focus while its arrows are clicked, so its Up and Down keys go on
    // working.
    setFocusPolicy(Qt::NoFocus);
    connect(repeat_, &QTimer::timeout, this, [this] { Repeat(); });
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    if (associate_) {
        associate_->removeEventFilter(this);
    }
    associate_ = edit;
    if (associate_) {
        associate_->installEventFilter(this);
    }
}

void TUpDown::SetRange(int min, int max) {
    min_ = min;
    // Reversed limits collapse to one value, (10, 3) giving 10..10, because std::clamp needs a
    // lower bound that is not above the upper one.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
}

// A number outside the range comes back to its nearer end first.
void TUpDown::Step(int delta) {
    int from = position_;
    if (associate_) {
        bool isNumber = false;
        // Empty text, "12a" or "1,234" does not parse, and the step then starts from position_.
        const int typed = associate_->text().toInt(&isNumber);
        if (isNumber) {
            from = typed;
        }
    }
    // With 0..100 and 150 typed, the first Down gives 100 and the second 99.
    if (from < min_) {
        position_ = min_;
    } else if (from > max_) {
        position_ = max_;
    } else {
        position_ = std::clamp(from + delta, min_, max_);
    }
    if (associate_) {
        associate_->setText(QString::number(position_));
    }
}

TUpDown::Arrow TUpDown::ArrowAt(const QPoint& point) const {
    if (!rect().contains(point)) {
        return Arrow::None;
    }
    // Height 21 gives rows 0-9 to Up and 10-20 to Down, the same split as in ArrowRect, so clicks
    // match the painting.
    return point.y() < height() / 2 ? Arrow::Up : Arrow::Down;
}

QRect TUpDown::ArrowRect(Arrow arrow) const {
    const int half = height() / 2;
    return arrow == Arrow::Up ? QRect(0, 0, width(), half)
                              : QRect(0, half, width(), height() - half);
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = ArrowAt(event->position().toPoint());
    if (pressed_ == Arrow::None) {
        return;
    }
    Step(pressed_ == Arrow::Up ? +1 : -1);
    repeat_->start(kFirstRepeatMs);
    update();
}

void TUpDown::Repeat() {
    const Arrow under = ArrowAt(mapFromGlobal(QCursor::pos()));
    // Sliding off the pressed arrow only pauses the stepping: the timer runs on, and stepping
    // resumes when the pointer returns.
    if (under == pressed_) {
        Step(pressed_ == Arrow::Up ? +1 : -1);
    }
    repeat_->start(kRepeatMs);
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Release();
    }
}

void TUpDown::Release() {
    repeat_->stop();
    pressed_ = Arrow::None;
    update();
}

void TUpDown::changeEvent(QEvent* event) {
    // A disabled widget gets no mouse release, so without this the timer would keep stepping.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        Release();
    }
    QWidget::changeEvent(event);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associate_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad arrows carry KeypadModifier; with Shift, Ctrl or Alt held the key is left to the
        // box.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                StepUp();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                StepDown();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor ink = isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                                   : palette().color(QPalette::Disabled, QPalette::ButtonText);
    for (const Arrow arrow : {Arrow::Up, Arrow::Down}) {
        const QRect box = ArrowRect(arrow);
        const bool sunken = pressed_ == arrow;
        qDrawWinButton(&painter, box, palette(), sunken, &palette().brush(QPalette::Button));
        // A small solid triangle in the middle, nudged like a pressed caption.
        const int shift = sunken ? 1 : 0;
        const int cx = box.center().x() + shift;
        const int cy = box.center().y() + shift;
        // A 16 by 10 box gives 2, so the triangle reaches 2 pixels from its centre each way; the
        // minimum of 1 keeps a tiny arrow from vanishing.
        const int half = std::max(1, std::min(box.width(), box.height()) / 4);
        QPolygon triangle;
        if (arrow == Arrow::Up) {
            triangle << QPoint(cx - half, cy + half / 2 + 1) << QPoint(cx + half, cy + half / 2 + 1)
                     << QPoint(cx, cy - half / 2 - 1);
        } else {
            triangle << QPoint(cx - half, cy - half / 2 - 1) << QPoint(cx + half, cy - half / 2 - 1)
                     << QPoint(cx, cy + half / 2 + 1);
        }
        painter.setPen(ink);
        painter.setBrush(ink);
        painter.drawPolygon(triangle);
    }
}

} // namespace pagebell
