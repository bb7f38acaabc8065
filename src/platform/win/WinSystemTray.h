#pragma once

#include "platform/TrayIcon.h"

#include <QObject>

#include <memory>

class QSystemTrayIcon;

namespace pagebell {

// The icon in Windows' notification area, through Qt's.
class WinSystemTray final : public QObject, public TrayIcon {
    Q_OBJECT
public:
    WinSystemTray();
    ~WinSystemTray() override;

    bool IsAvailable() const override;
    void Add(const QIcon& icon, const QString& tip, QMenu* menu) override;
    void Remove() override;
    bool IsShown() const override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace pagebell
