/*
 * Implements the Dialogs interface with Qt boxes, some that wait for an answer and some that
 * don't.
 */
#pragma once

#include "platform/Dialogs.h"

#include <QIcon>
#include <QPointer>

#include <map>
#include <utility>

class QMessageBox;

namespace pagebell {

// Boxes with the program's icon on them.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QIcon windowIcon) : windowIcon_(std::move(windowIcon)) {}
    // Defined in the .cpp, where QMessageBox is a complete type, as deleting the open notices
    // requires.
    ~QtDialogs() override;

    MessageAnswer MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& initial) override;
    void Notify(NoticeKind kind, const QString& text, const QString& caption) override;

private:
    QIcon windowIcon_;
    // At most one open notice for each kind; an entry stays, as null, after its box is gone.
    std::map<NoticeKind, QPointer<QMessageBox>> notices_;
};

} // namespace pagebell
