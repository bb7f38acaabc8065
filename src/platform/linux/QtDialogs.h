/*
 * Declares the Qt version of the program's dialogs, which holds one icon and puts it on each box
 * it opens.
 */
#pragma once

#include "platform/Dialogs.h"

#include <QIcon>

#include <utility>

namespace pagebell {

// Boxes with the program's icon on them.
class QtDialogs final : public Dialogs {
public:
    // Taken by value and moved, so the dialogs keep their own QIcon.
    explicit QtDialogs(QIcon windowIcon) : windowIcon_(std::move(windowIcon)) {}

    MessageAnswer MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& initial) override;

private:
    QIcon windowIcon_;
};

} // namespace pagebell
