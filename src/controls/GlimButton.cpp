#include "controls/GlimButton.h"

#include "controls/GlimButtonAccessible.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <qdrawutil.h>

namespace pagebell {

namespace {

QAccessible::State FocusedState() {
    QAccessible::State focused;
    focused.focused = true;
    return focused;
}

CaptionFont DefaultCaptionFont() {
    return {QGuiApplication::font(), QGuiApplication::palette().color(QPalette::WindowText)};
}

} // namespace

TGlimButton::PressKey TGlimButton::PressKeyOf(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return PressKey::Return;
    if (key == Qt::Key_Space)
        return PressKey::Space;
    return PressKey::None;
}

TGlimButton::TGlimButton(QWidget* parent)
    : QWidget(parent), shownFont_{font(), palette().color(QPalette::WindowText)},
      shownColor_(palette().color(QPalette::Button)), activeFont_(DefaultCaptionFont()),
      activeColor_(shownColor_), focusFont_(DefaultCaptionFont()), focusColor_(shownColor_) {
    InstallGlimButtonAccessibility();
    setCursor(Qt::PointingHandCursor);
}

void TGlimButton::SetCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
    NotifyGlimButtonChanged(*this, QAccessible::NameChanged);
}

void TGlimButton::SetHint(const QString& hint) {
    if (hint == toolTip() && hint == statusTip())
        return;
    setToolTip(hint);
    setStatusTip(hint);
    NotifyGlimButtonChanged(*this, QAccessible::DescriptionChanged);
}

const CaptionFont& TGlimButton::GetHojiFont() const {
    return focused_ || mouseIn_ ? hojiFont_ : shownFont_;
}

void TGlimButton::SetHojiFont(const CaptionFont& font) {
    if (focused_ || mouseIn_)
        hojiFont_ = font;
    else
        ShowLook(font, shownColor_);
}

QColor TGlimButton::GetHojiColor() const {
    return focused_ || mouseIn_ ? hojiColor_ : shownColor_;
}

void TGlimButton::SetHojiColor(const QColor& color) {
    if (focused_ || mouseIn_)
        hojiColor_ = color;
    else
        ShowLook(shownFont_, color);
}

void TGlimButton::SetBtnBevel(int width) {
    btnBevel_ = width < 0 ? 0 : width;
    update();
}

void TGlimButton::SetGetFocus(bool enabled) {
    getFocus_ = enabled;
    if (enabled) {
        if (!focusBox_)
            CreateFocusBox();
        focusBox_->show();
    } else if (focusBox_) {
        focusBox_->hide();
    }
}

void TGlimButton::SetBtnTabStop(bool tabStop) {
    btnTabStop_ = tabStop;
    if (focusBox_)
        focusBox_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// The box sits wholly above the client area, where the button clips it away, so it can
// hold the keyboard focus without ever being seen.
void TGlimButton::CreateFocusBox() {
    focusBox_ = new QLineEdit(this);
    const int height = focusBox_->sizeHint().height();
    focusBox_->setGeometry(0, -1 - height, 2, height);
    focusBox_->setReadOnly(true);
    SetBtnTabStop(btnTabStop_);
    focusBox_->installEventFilter(this);
    FollowInTabOrder();
}

// A new child joins the end of the window's tab order; Tab should reach the box where it
// reaches the button. Qt only reorders widgets that take focus, which the button itself
// does not, so it does for the moment of the move.
void TGlimButton::FollowInTabOrder() {
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    setTabOrder(this, focusBox_);
    setFocusPolicy(own);
}

void TGlimButton::Copy(const TGlimButton& source) {
    resize(source.width(), source.height());
    ShowLook(source.shownFont_, source.shownColor_);
    SetActiveFont(source.activeFont_);
    SetActiveColor(source.activeColor_);
    SetFocusFont(source.focusFont_);
    SetFocusColor(source.focusColor_);
    SetBtnBevel(source.btnBevel_);
    SetGetFocus(source.getFocus_);
    SetCanMouseFocus(source.canMouseFocus_);
    const auto takeIfSet = [this, &source](auto handler) {
        if (source.*handler)
            this->*handler = source.*handler;
    };
    takeIfSet(&TGlimButton::OnBtnClick);
    takeIfSet(&TGlimButton::OnEnter);
    takeIfSet(&TGlimButton::OnExit);
    takeIfSet(&TGlimButton::OnMouseEnter);
    takeIfSet(&TGlimButton::OnMouseLeave);
    takeIfSet(&TGlimButton::OnKeyDown);
    takeIfSet(&TGlimButton::OnKeyUp);
}

void TGlimButton::SetFocus() {
    if (focusBox_ && focusBox_->isVisibleTo(this))
        focusBox_->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TGlimButton::Click() {
    if (isEnabled())
        ShapeClick();
}

void TGlimButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), shownColor_);
    if (bevel_ != BevelStyle::None && btnBevel_ > 0)
        qDrawShadePanel(&painter, rect(), palette(), bevel_ == BevelStyle::Lowered, btnBevel_);
    if (focused_)
        DrawFocusMark(painter);
    painter.setFont(shownFont_.font);
    if (isEnabled()) {
        painter.setPen(shownFont_.color);
        painter.drawText(rect(), Qt::AlignCenter, caption_);
        return;
    }
    // Disabled: an engraved caption, a light copy below and to the right of a shadowed one.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(rect().translated(1, 1), Qt::AlignCenter, caption_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(rect(), Qt::AlignCenter, caption_);
}

void TGlimButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        clickArmed_ = true;
    MouseDown();
    event->accept();
}

// The second press of a double click comes as this event instead of a press: it lowers the
// bevel but never arms a click.
void TGlimButton::mouseDoubleClickEvent(QMouseEvent* event) {
    MouseDown();
    event->accept();
}

void TGlimButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool releasedOver = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        const bool click = clickArmed_ && releasedOver;
        clickArmed_ = false;
        if (click)
            ShapeClick();
    }
    MouseUp(releasedOver);
    event->accept();
}

// Enter and leave come in pairs here: a disabled button takes no enter, and a button that
// took one gets its leave even when it has been disabled since, so no look is left behind.
void TGlimButton::enterEvent(QEnterEvent* event) {
    if (isEnabled() && !pointerInside_) {
        pointerInside_ = true;
        MouseEnter();
    }
    QWidget::enterEvent(event);
}

void TGlimButton::leaveEvent(QEvent* event) {
    PointerGone();
    QWidget::leaveEvent(event);
}

// A hidden window hears no more of the pointer, and the desktop sends no leave when it hides
// or minimises the window under it: a button clicked to hide its window would keep its hover
// look until the window came back, wherever the pointer is then. It goes with the hiding, and
// the pointer's next move over the button brings it back.
void TGlimButton::hideEvent(QHideEvent* event) {
    PointerGone();
    QWidget::hideEvent(event);
}

void TGlimButton::PointerGone() {
    if (pointerInside_) {
        pointerInside_ = false;
        MouseLeave();
    }
}

bool TGlimButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != focusBox_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!focused_)
            EnterShori();
        break;
    case QEvent::FocusOut:
        ExitShori();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Held keys repeat as press/release pairs on some systems; only the last release counts.
        if (event->type() == QEvent::KeyRelease && keyEvent->isAutoRepeat())
            return true;
        int key = keyEvent->key();
        const bool usedUp = event->type() == QEvent::KeyPress
                                ? FocusKeyDown(key, keyEvent->modifiers())
                                : FocusKeyUp(key, keyEvent->modifiers());
        return usedUp || key == 0;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TGlimButton::MouseDown() {
    SetBevel(BevelStyle::Lowered);
    if (canMouseFocus_ && getFocus_ && !focused_ && focusBox_)
        focusBox_->setFocus(Qt::MouseFocusReason);
}

// A release away from the button (the pointer dragged off it while held) leaves it flat
// unless it holds the focus; the pointer-leave has already brought back the normal look. So
// does a click that hid the button's window (最小化): the hiding took the hover look.
void TGlimButton::MouseUp(bool releasedOver) {
    if ((releasedOver && isVisible()) || focused_)
        SetBevel(BevelStyle::Raised);
    else
        SetBevel(BevelStyle::None);
}

void TGlimButton::MouseEnter() {
    if (!focused_) {
        mouseIn_ = true;
        HoldNormalLook();
    }
    ShowLook(activeFont_, activeColor_);
    SetBevel(BevelStyle::Raised);
    Raise(OnMouseEnter);
}

void TGlimButton::MouseLeave() {
    if (mouseIn_) {
        mouseIn_ = false;
        ShowLook(hojiFont_, hojiColor_);
        SetBevel(BevelStyle::None);
    } else if (focused_) {
        ShowLook(focusFont_, focusColor_);
    }
    Raise(OnMouseLeave);
}

void TGlimButton::ShapeClick() {
    Raise(OnBtnClick);
}

void TGlimButton::EnterShori() {
    focused_ = true;
    NotifyGlimButtonStateChanged(*this, FocusedState());
    if (!mouseIn_)
        HoldNormalLook();
    mouseIn_ = false;
    ShowLook(focusFont_, focusColor_);
    if (bevel_ != BevelStyle::Lowered)
        SetBevel(BevelStyle::Raised);
    Raise(OnEnter);
}

// A Return or Space still held as the focus goes is forgotten: its release lands elsewhere,
// and a later release here must not click.
void TGlimButton::ExitShori() {
    heldKey_ = PressKey::None;
    if (focused_) {
        focused_ = false;
        NotifyGlimButtonStateChanged(*this, FocusedState());
        ShowLook(hojiFont_, hojiColor_);
        SetBevel(BevelStyle::None);
    }
    Raise(OnExit);
}

bool TGlimButton::FocusKeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    const PressKey pressed = PressKeyOf(key);
    if (pressed == PressKey::None)
        return false;
    if (heldKey_ == PressKey::None) {
        heldKey_ = pressed;
        SetBevel(BevelStyle::Lowered);
    }
    return true;
}

bool TGlimButton::FocusKeyUp(int& key, Qt::KeyboardModifiers shift) {
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
    const PressKey released = PressKeyOf(key);
    if (released != PressKey::None && released == heldKey_) {
        heldKey_ = PressKey::None;
        SetBevel(BevelStyle::Raised);
        Raise(OnBtnClick);
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Left) {
        key = 0;
        MoveFocus(false);
    } else if (key == Qt::Key_Down || key == Qt::Key_Right) {
        key = 0;
        MoveFocus(true);
    }
    return false;
}

// Walks the window's focus chain as Tab and Shift+Tab do. It runs once the key event is
// over, so the focus box finishes its key-up before it loses the focus.
void TGlimButton::MoveFocus(bool forward) {
    QMetaObject::invokeMethod(
        this, [this, forward] { focusNextPrevChild(forward); }, Qt::QueuedConnection);
}

void TGlimButton::ShowLook(const CaptionFont& font, const QColor& color) {
    shownFont_ = font;
    shownColor_ = color;
    setFont(font.font);
    update();
}

void TGlimButton::HoldNormalLook() {
    hojiFont_ = shownFont_;
    hojiColor_ = shownColor_;
}

void TGlimButton::SetBevel(BevelStyle style) {
    if (btnBevel_ == 0 || style == bevel_)
        return;
    const bool wasLowered = bevel_ == BevelStyle::Lowered;
    bevel_ = style;
    update();
    if (wasLowered != (style == BevelStyle::Lowered)) {
        QAccessible::State pressed;
        pressed.pressed = true;
        NotifyGlimButtonStateChanged(*this, pressed);
    }
}

// A frame one pixel inside the bevel, in black or white, whichever stands out from the ground
// now shown: the hover look may be showing over the focus look. The cosmetic pen keeps it one
// device pixel wide at any scale, so it never blurs.
void TGlimButton::DrawFocusMark(QPainter& painter) const {
    QPen pen(qGray(shownColor_.rgb()) < 128 ? Qt::white : Qt::black);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int inset = btnBevel_ + 1;
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

void TGlimButton::Raise(const TGlimNotifyEvent& handler) {
    if (handler)
        handler(this);
}

} // namespace pagebell
