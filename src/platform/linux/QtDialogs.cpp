/*
 * Puts up modal message and text boxes with Qt's widgets: a call builds its box on the stack, runs
 * it with exec() and turns what the user did into a plain return value.
 */
#include "platform/linux/QtDialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace pagebell {

MessageAnswer QtDialogs::MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                                    MessageButtons buttons) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    caption, text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowIcon(windowIcon_);
    if (buttons == MessageButtons::Ok) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return MessageAnswer::Ok;
    }
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape, or closing the window, counts as the "no" button, so a box left without a choice
    // answers No.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
}

QString QtDialogs::InputBox(const QString& caption, const QString& prompt, const QString& initial) {
    QInputDialog dialog;
    dialog.setWindowIcon(windowIcon_);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
    }
    if (dialog.exec() != QDialog::Accepted) {
        // Cancelling hands back the starting text as it came, so the caller sees the same result
        // as for an unchanged text.
        return initial;
    }
    // Cut once more, so that the limit of 255 holds even when no line edit was found above.
    return dialog.textValue().left(255);
}

} // namespace pagebell
