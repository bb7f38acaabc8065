#include "platform/QtTrayIcon.h"

#include <QMenu>

namespace pagebell {

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

void QtTrayIcon::Add(const QIcon& icon, const QString& tip, QMenu* menu) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        connect(icon_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (OpensEditor(reason) && OnDoubleClick) {
                        OnDoubleClick();
                    }
                });
    }
    icon_->setIcon(icon);
    tip_ = tip.left(kTipLimit);
    icon_->setToolTip(tip_);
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

void QtTrayIcon::Remove() {
    if (icon_) {
        icon_->hide();
    }
}

bool QtTrayIcon::IsShown() const {
    return icon_ && icon_->isVisible();
}

QRect QtTrayIcon::Geometry() const {
    return icon_ && icon_->isVisible() ? icon_->geometry() : QRect();
}

// The tip is set again after every tick; a StatusNotifierItem tells its panel of each change
// over D-Bus, so only a tip that differs goes out.
void QtTrayIcon::SetTip(const QString& tip) {
    const QString clipped = tip.left(kTipLimit);
    if (!icon_ || clipped == tip_) {
        return;
    }
    tip_ = clipped;
    icon_->setToolTip(tip_);
}

} // namespace pagebell
