#pragma once

#include "platform/TrayIcon.h"

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

namespace pagebell {

// The icon in the notification area through Qt's. Each system says whether there is a
// notification area, and which of the icon's activations asks for the editor.
class QtTrayIcon : public QObject, public TrayIcon {
    Q_OBJECT
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    void Add(const QIcon& icon, const QString& tip, QMenu* menu) override;
    void Remove() override;
    bool IsShown() const override;
    void SetTip(const QString& tip) override;
    QRect Geometry() const override;

protected:
    bool HasIcon() const { return icon_ != nullptr; }
    virtual bool OpensEditor(QSystemTrayIcon::ActivationReason reason) const = 0;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    QString tip_;
};

} // namespace pagebell
