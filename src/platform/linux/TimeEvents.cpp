/*
 * Calls one callback when the system clock is set or the machine wakes from sleep. The clock is
 * watched through a descriptor in Qt's event loop, sleep through a signal on the system bus, so
 * the callback runs from the event loop. Watching lasts as long as the object that Watch returns.
 */
#include "platform/TimeEvents.h"

#include "platform/linux/ClockSetWatch.h"

#include <QDBusConnection>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace pagebell {
namespace {

class LinuxTimeEvents final : public QObject, public TimeEvents {
    Q_OBJECT
public:
    explicit LinuxTimeEvents(std::function<void()> onChange) : onChange_(std::move(onChange)) {
        WatchClockSet();
        // logind says PrepareForSleep(true) before sleep and PrepareForSleep(false) on waking.
        QDBusConnection::systemBus().connect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            this, SLOT(PrepareForSleep(bool)));
    }
    ~LinuxTimeEvents() override {
        // The notifier goes before its descriptor is closed, so that Qt never watches a closed
        // number or one that has been reused.
        notifier_.reset();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

public slots:
    void PrepareForSleep(bool goingToSleep) {
        if (!goingToSleep) {
            onChange_();
        }
    }

private:
    void WatchClockSet() {
        fd_ = OpenClockSetWatch();
        // Without a clock watch the object still reports waking; the negative fd_ tells the
        // destructor that there is nothing to close.
        if (fd_ < 0) {
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            const bool cancelled =
                ::read(fd_, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
            // Used up once cancelled: a new watch waits for the next change. One that expired
            // after a year of running is set a year ahead again.
            if (cancelled) {
                notifier_.reset();
                ::close(fd_);
                WatchClockSet();
            } else if (expirations > 0) {
                ArmClockSetWatch(fd_);
            }
            // Called only after the new watch has been set up, so a further clock change while the
            // callback runs is not missed.
            if (cancelled) {
                onChange_();
            }
        });
    }

    std::function<void()> onChange_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace

std::unique_ptr<TimeEvents> TimeEvents::Watch(std::function<void()> onChange) {
    return std::make_unique<LinuxTimeEvents>(std::move(onChange));
}

} // namespace pagebell

#include "TimeEvents.moc"
