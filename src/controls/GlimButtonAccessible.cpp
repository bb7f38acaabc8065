/*
 * Presents a painted button, and the line edit that holds its keyboard focus, to accessibility
 * tools as push buttons. Qt calls the installed factory to get an interface for a widget. The
 * button's interface reads caption, focus and bevel from the widget on each query, and the focus
 * box's interface finds its parent button's interface and forwards text, state, place and actions
 * to it. Neither keeps a copy, so the notify functions only need to say that something changed.
 */
#include "controls/GlimButtonAccessible.h"

#include "controls/GlimButton.h"

#include <QLineEdit>

namespace pagebell {

namespace {

// "&Save" reads "Save" and "A&&B" reads "A&B".
QString WithoutMnemonics(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Steps past the ampersand and keeps what follows: in "A&&B" the one at index 1 is skipped
        // and the one at index 2 is added. A lone ampersand at the end is dropped, and the break
        // avoids reading past the end.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        name += caption[i];
    }
    return name;
}

// The button makes no line edit but its focus box, and the box may be asked for while it is
// still being made, before the button knows it.
QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    if (auto* button = qobject_cast<TGlimButton*>(object))
        return new GlimButtonAccessible(button);
    auto* box = qobject_cast<QLineEdit*>(object);
    if (box && qobject_cast<TGlimButton*>(box->parentWidget()))
        return new GlimFocusBoxAccessible(box);
    // Null leaves the object to Qt's other factories, so ordinary line edits keep their usual
    // interface.
    return nullptr;
}

} // namespace

GlimButtonAccessible::GlimButtonAccessible(TGlimButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

TGlimButton* GlimButtonAccessible::Button() const {
    return static_cast<TGlimButton*>(widget());
}

QString GlimButtonAccessible::text(QAccessible::Text t) const {
    // An accessible name set on the widget wins over the caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return WithoutMnemonics(Button()->Caption());
    return QAccessibleWidget::text(t);
}

QAccessible::State GlimButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const TGlimButton* button = Button();
    // The keyboard focus sits in the focus box, so the base class's answer for the button widget
    // would miss it.
    state.focusable = button->GetGetFocus();
    state.focused = button->HoldsFocus();
    state.pressed = button->Bevel() == TGlimButton::BevelStyle::Lowered;
    return state;
}

QStringList GlimButtonAccessible::actionNames() const {
    if (!widget()->isEnabled())
        return {};
    QStringList names{pressAction()};
    if (Button()->GetGetFocus())
        names << setFocusAction();
    return names;
}

void GlimButtonAccessible::doAction(const QString& actionName) {
    // SetFocus makes no enabled check of its own, so a disabled button is turned away here.
    if (!widget()->isEnabled())
        return;
    if (actionName == pressAction())
        Button()->Click();
    else if (actionName == setFocusAction() && Button()->GetGetFocus())
        Button()->SetFocus();
}

GlimFocusBoxAccessible::GlimFocusBoxAccessible(QLineEdit* focusBox)
    : QAccessibleWidget(focusBox, QAccessible::Button) {}

QAccessibleInterface* GlimFocusBoxAccessible::ButtonInterface() const {
    // Qt caches and owns the interface returned, so callers must not delete it.
    return QAccessible::queryAccessibleInterface(widget()->parentWidget());
}

QAccessibleInterface* GlimFocusBoxAccessible::parent() const {
    // Names the button's parent, not the button, since the button reports no children.
    QAccessibleInterface* button = ButtonInterface();
    return button ? button->parent() : nullptr;
}

QRect GlimFocusBoxAccessible::rect() const {
    QAccessibleInterface* button = ButtonInterface();
    return button ? button->rect() : QRect();
}

QAccessible::Role GlimFocusBoxAccessible::role() const {
    return QAccessible::Button;
}

QString GlimFocusBoxAccessible::text(QAccessible::Text t) const {
    QAccessibleInterface* button = ButtonInterface();
    return button ? button->text(t) : QString();
}

QAccessible::State GlimFocusBoxAccessible::state() const {
    QAccessibleInterface* button = ButtonInterface();
    return button ? button->state() : QAccessibleWidget::state();
}

QStringList GlimFocusBoxAccessible::actionNames() const {
    QAccessibleInterface* button = ButtonInterface();
    return button ? button->actionInterface()->actionNames() : QStringList();
}

void GlimFocusBoxAccessible::doAction(const QString& actionName) {
    if (QAccessibleInterface* button = ButtonInterface())
        button->actionInterface()->doAction(actionName);
}

// Qt forgets the installed factories when the application object goes; installing again is
// a no-op, so every button asks.
void InstallGlimButtonAccessibility() {
    QAccessible::installFactory(&MakeInterface);
}

void NotifyGlimButtonChanged(TGlimButton& button, QAccessible::Event change) {
    QAccessibleEvent onButton(&button, change);
    QAccessible::updateAccessibility(&onButton);
    if (QLineEdit* box = button.FocusBox()) {
        QAccessibleEvent onBox(box, change);
        QAccessible::updateAccessibility(&onBox);
    }
}

// The flags in changed say which states differ, not their new values: gaining and losing focus
// both pass focused = true. Readers then query state(), so the button must update its fields
// before calling this.
void NotifyGlimButtonStateChanged(TGlimButton& button, QAccessible::State changed) {
    QAccessibleStateChangeEvent onButton(&button, changed);
    QAccessible::updateAccessibility(&onButton);
    if (QLineEdit* box = button.FocusBox()) {
        QAccessibleStateChangeEvent onBox(box, changed);
        QAccessible::updateAccessibility(&onBox);
    }
}

} // namespace pagebell
