#include "platform/linux/SystemTray.h"

#include "platform/linux/TrayHosts.h"

namespace pagebell {

bool SystemTray::IsAvailable() const {
    if (HasIcon()) {
        return QSystemTrayIcon::isSystemTrayAvailable();
    }
    statusNotifier_ = StatusNotifierHostPresent();
    return statusNotifier_ || XEmbedTrayPresent();
}

// Qt exports the icon as a StatusNotifierItem when a host is registered as it is made, and
// embeds it in an XEmbed tray otherwise; on the former a left click activates the icon and
// there are no double clicks, on the latter a single click does nothing. The icon is added
// right after IsAvailable found the panel, so its answer says which kind it is.
bool SystemTray::OpensEditor(QSystemTrayIcon::ActivationReason reason) const {
    return reason == QSystemTrayIcon::DoubleClick ||
           (reason == QSystemTrayIcon::Trigger && statusNotifier_);
}

} // namespace pagebell
