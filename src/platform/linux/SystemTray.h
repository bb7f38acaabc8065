#pragma once

#include "platform/QtTrayIcon.h"

namespace pagebell {

// The icon in an XEmbed tray or on a StatusNotifierItem panel, whichever the desktop has.
class SystemTray final : public QtTrayIcon {
public:
    bool IsAvailable() const override;

private:
    bool OpensEditor(QSystemTrayIcon::ActivationReason reason) const override;

    // What IsAvailable last found before the icon existed; Add's click handler reads it to decide
    // whether a single click opens.
    mutable bool statusNotifier_ = false;
};

} // namespace pagebell
