#include "platform/linux/SystemTray.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace pagebell {

SystemTray::SystemTray() = default;
SystemTray::~SystemTray() = default;

bool SystemTray::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::Add(const QIcon& icon, const QString& tip, QMenu* menu) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        connect(icon_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::DoubleClick && OnDoubleClick) {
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
