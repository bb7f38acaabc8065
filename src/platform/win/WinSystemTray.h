#pragma once

#include "platform/QtTrayIcon.h"

namespace pagebell {

// The icon in Windows' notification area; a double click asks for the editor.
class WinSystemTray final : public QtTrayIcon {
public:
    bool IsAvailable() const override;

private:
    bool OpensEditor(QSystemTrayIcon::ActivationReason reason) const override;
};

} // namespace pagebell
