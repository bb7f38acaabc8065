#include "forms/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace pagebell {
namespace {

// What a user does to a window: the events that could change what it holds.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(QObject* parent) : QObject(parent) {}

InputHold::~InputHold() {
    if (IsOn()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void InputHold::Begin(QWidget* window) {
    if (IsOn() || !window || !window->isVisible()) {
        return;
    }
    window_ = window;
    QCoreApplication::instance()->installEventFilter(this);
}

void InputHold::End() {
    if (!IsOn()) {
        return;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    window_ = nullptr;
    // Delivered now rather than posted: what the user types next must come after them.
    auto held = std::exchange(held_, {});
    for (auto& [receiver, event] : held) {
        if (receiver) {
            QCoreApplication::sendEvent(receiver, event.get());
        }
    }
}

// The window system hands input to the window's own QWindow, which passes it to the widget
// under the pointer or with the focus; an input method speaks to the focused widget itself.
bool InputHold::MeantForWindow(QObject* receiver) const {
    if (receiver == window_->windowHandle()) {
        return true;
    }
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && widget->window() == window_;
}

bool InputHold::eventFilter(QObject* receiver, QEvent* event) {
    if (!window_) {
        return false;
    }
    // A key that would trigger one of the window's shortcuts is claimed for its focused
    // widget, so that it waits like any other key instead of running a command now.
    if (event->type() == QEvent::ShortcutOverride && MeantForWindow(receiver)) {
        event->accept();
        return true;
    }
    if (!IsUserInput(event->type()) || !MeantForWindow(receiver)) {
        return false;
    }
    held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

} // namespace pagebell
