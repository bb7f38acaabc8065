#pragma once

#include "platform/Dialogs.h"

namespace pagebell {

class QtDialogs final : public Dialogs {
public:
    MessageAnswer MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& initial) override;
};

} // namespace pagebell
