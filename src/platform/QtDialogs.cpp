/*
 * Puts up modal questions and input boxes over the user's active window, and modeless notices that
 * stay while the program goes on. MessageBox and InputBox build their box on the stack, block in
 * exec() and return the answer. Notify returns at once: it keeps one heap box for each kind in
 * notices_ and updates it while it is open. The pointers there turn null when a closed box deletes
 * itself, which Notify and the destructor both rely on.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace pagebell {
namespace {

// A box belongs to the window the user is working in, so that the desktop keeps it with that
// window and gives the keyboard back to it when the box closes.
QWidget* OwnerWindow() {
    QWidget* active = QApplication::activeWindow();
    // An open menu is passed over because it is only a passing popup; a null owner gives a box
    // without a parent.
    return active && active->isVisible() && !qobject_cast<QMenu*>(active) ? active : nullptr;
}

} // namespace

MessageAnswer QtDialogs::MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                                    MessageButtons buttons) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    caption, text, QMessageBox::NoButton, OwnerWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowIcon(windowIcon_);
    if (buttons == MessageButtons::Ok) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return MessageAnswer::Ok;
    }
    QPushButton* yes =
        box.addButton(QCoreApplication::translate("QtDialogs", "はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QCoreApplication::translate("QtDialogs", "いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and the window's close button count as the "no" button, so leaving the box unanswered
    // never gives Yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
}

QtDialogs::~QtDialogs() {
    for (auto& [kind, box] : notices_) {
        // These boxes have no parent to delete them. A box already closed reads as null here, and
        // deleting null does nothing.
        delete box.data();
    }
}

void QtDialogs::Notify(NoticeKind kind, const QString& text, const QString& caption) {
    // A kind seen for the first time gets a null pointer here, so it takes the same path as one
    // whose box was closed.
    QPointer<QMessageBox>& box = notices_[kind];
    if (!box) {
        const auto icon = kind == NoticeKind::DataFolderChosen ? QMessageBox::Information
                                                               : QMessageBox::Critical;
        box = new QMessageBox(icon, caption, text);
        // The box frees itself on closing, so the next notice of this kind builds a new one.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        // It comes while the user may be typing elsewhere: it shows on top and leaves the
        // keyboard where it is until clicked.
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        box->setWindowIcon(windowIcon_);
        box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    } else {
        // Repeated notices of one kind replace the words in the open box instead of piling up
        // boxes; the icon depends on the kind alone and stays right.
        box->setWindowTitle(caption);
        box->setText(text);
    }
    box->show();
    box->raise();
}

QString QtDialogs::InputBox(const QString& caption, const QString& prompt, const QString& initial) {
    QInputDialog dialog(OwnerWindow());
    dialog.setWindowIcon(windowIcon_);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QCoreApplication::translate("QtDialogs", "キャンセル"));
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
    }
    if (dialog.exec() != QDialog::Accepted) {
        // Cancelling gives back the initial text as it came, not cut to 255 units, so a caller
        // can't tell it from an unchanged OK.
        return initial;
    }
    return dialog.textValue().left(255);
}

} // namespace pagebell
