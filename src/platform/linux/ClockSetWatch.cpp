#include "platform/linux/ClockSetWatch.h"

#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pagebell {
namespace {

// Far enough ahead that it seldom expires, near enough that it always can: a fixed far moment
// would pass one day and leave the watch dead.
constexpr time_t kWatchAheadSeconds = 366 * 24 * 3600;

} // namespace

bool ArmClockSetWatch(int fd) {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return false;
    }
    itimerspec ahead{};
    ahead.it_value.tv_sec = now.tv_sec + kWatchAheadSeconds;
    return ::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &ahead, nullptr) ==
           0;
}

int OpenClockSetWatch() {
    const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd >= 0 && !ArmClockSetWatch(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace pagebell
