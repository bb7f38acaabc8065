/*
 * Declares the tray icon built on QSystemTrayIcon, which is created by the first Add.
 */
#pragma once

#include "platform/TrayIcon.h"

#include <QObject>

#include <memory>

class QSystemTrayIcon;

namespace pagebell {

class SystemTray final : public QObject, public TrayIcon {
    Q_OBJECT
public:
    SystemTray();
    ~SystemTray() override;

    bool IsAvailable() const override;
    void Add(const QIcon& icon, const QString& tip, QMenu* menu) override;
    void Remove() override;
    bool IsShown() const override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    // What IsAvailable last found before the icon existed; Add's click handler reads it to decide
    // whether a single click opens.
    mutable bool statusNotifier_ = false;
};

} // namespace pagebell
