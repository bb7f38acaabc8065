/*
 * Runs a dbus-daemon as a child process, takes the bus address from the first line it prints, and
 * stops it on destruction.
 */
#include "platform/PrivateSessionBus.h"

#include <QDeadlineTimer>

namespace pagebell::test {

PrivateSessionBus::PrivateSessionBus() {
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    const QDeadlineTimer deadline(10000);
    // Waiting in short slices rechecks all three ways out: a whole line, the deadline, or a daemon
    // that has ended or never started.
    while (!daemon_.canReadLine() && !deadline.hasExpired() &&
           daemon_.state() != QProcess::NotRunning) {
        daemon_.waitForReadyRead(100);
    }
    if (daemon_.canReadLine()) {
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000)) {
            daemon_.kill();
            daemon_.waitForFinished(3000);
        }
    }
}

} // namespace pagebell::test
