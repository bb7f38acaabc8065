/*
 * Asks Qt whether a tray exists, and lets only a double click open the editor.
 */
#include "platform/win/WinSystemTray.h"

namespace pagebell {

bool WinSystemTray::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool WinSystemTray::OpensEditor(QSystemTrayIcon::ActivationReason reason) const {
    return reason == QSystemTrayIcon::DoubleClick;
}

} // namespace pagebell
