#include "platform/linux/SystemTray.h"

#include "platform/linux/TrayHosts.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace pagebell {

SystemTray::SystemTray() = default;
SystemTray::~SystemTray() = default;

bool SystemTray::IsAvailable() const {
    if (icon_) {
        return QSystemTrayIcon::isSystemTrayAvailable();
    }
    statusNotifier_ = StatusNotifierHostPresent();
    return statusNotifier_ || XEmbedTrayPresent();
}

// Qt exports the icon as a StatusNotifierItem when a host is registered as it is made, and
// embeds it in an XEmbed tray otherwise; on the former a left click activates the icon and
// there are no double clicks, on the latter a single click does nothing. The icon is added
// right after IsAvailable found the panel, so its answer says which kind it is.
void SystemTray::Add(const QIcon& icon, const QString& tip, QMenu* menu) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        connect(icon_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    const bool opens = reason == QSystemTrayIcon::DoubleClick ||
                                       (reason == QSystemTrayIcon::Trigger && statusNotifier_);
                    if (opens && OnDoubleClick) {
                        OnDoubleClick();
                    }
                });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tip.left(63));
    if (menu && icon_->contextMenu() != menu) {
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (OnMenuAboutToShow) {
                OnMenuAboutToShow();
            }
        });
        icon_->setContextMenu(menu);
    }
    icon_->show();
}

void SystemTray::Remove() {
    if (icon_) {
        icon_->hide();
    }
}

bool SystemTray::IsShown() const {
    return icon_ && icon_->isVisible();
}

} // namespace pagebell
