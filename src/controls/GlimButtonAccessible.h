#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QLineEdit;

namespace pagebell {

class TGlimButton;

// A TGlimButton as accessibility tools see it: a push button named by its caption, described
// by its hint, that can be pressed. Its focus box is not one of its parts.
class GlimButtonAccessible : public QAccessibleWidget {
public:
    explicit GlimButtonAccessible(TGlimButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TGlimButton* Button() const;
};

// The focus box is what holds the keyboard focus, so it is what a screen reader is told about
// when the button is reached with Tab. It answers as the button itself, at the button's
// place, so the reader announces the button and never an empty edit field.
class GlimFocusBoxAccessible : public QAccessibleWidget {
public:
    explicit GlimFocusBoxAccessible(QLineEdit* focusBox);

    QAccessibleInterface* parent() const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QAccessibleInterface* ButtonInterface() const;
};

// Makes Qt answer with the classes above for every TGlimButton and its focus box.
void InstallGlimButtonAccessibility();

// Tell accessibility tools about a change of the button; they hear it on the button and on
// its focus box, whichever they are following.
void NotifyGlimButtonChanged(TGlimButton& button, QAccessible::Event change);
void NotifyGlimButtonStateChanged(TGlimButton& button, QAccessible::State changed);

} // namespace pagebell
