#include "platform/TimeEvents.h"

#include <QDBusConnection>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pagebell {
namespace {

// A timer far in the future on the real-time clock that the kernel cancels whenever the
// clock is set: reading it then fails with ECANCELED.
int OpenClockSetWatch() {
    const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    itimerspec far{};
    far.it_value.tv_sec = INT32_MAX;
    if (::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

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
        if (fd_ < 0) {
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            if (::read(fd_, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
                // The watch is used up once cancelled; set up a new one for the next change.
                notifier_.reset();
                ::close(fd_);
                WatchClockSet();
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
