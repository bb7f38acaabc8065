#pragma once

#include <QProcess>
#include <QString>

namespace pagebell::test {

// A session bus of the test's own (dbus-daemon --session), ended with the object. It finds
// services to activate where XDG_DATA_DIRS says at its start.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus could not be started.
    const QString& Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace pagebell::test
