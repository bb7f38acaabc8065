#include "platform/win/WinSystemTray.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace pagebell {

WinSystemTray::WinSystemTray() = default;
WinSystemTray::~WinSystemTray() = default;

bool WinSystemTray::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void WinSystemTray::Add(const QIcon& icon, const QString& tip, QMenu* menu) {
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

void WinSystemTray::Remove() {
    if (icon_) {
        icon_->hide();
    }
}

bool WinSystemTray::IsShown() const {
    return icon_ && icon_->isVisible();
}

} // namespace pagebell
