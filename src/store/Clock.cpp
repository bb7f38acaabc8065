#include "store/Clock.h"

#include "store/DateTime.h"
#include "store/LocalTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace pagebell {
namespace {

// 0100-01-01 and 10000-01-01.
constexpr double kFirstDay = -657434.0;
constexpr double kPastLastDay = 2958466.0;

double UnixSecondsNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// 1970-01-01, the start of the system's clock.
constexpr double kUnixEpochDay = 25569.0;

// The time zone's offset from UTC at an instant, in seconds.
long OffsetAt(double unixSeconds) {
    return LocalTimeAt(static_cast<std::time_t>(std::floor(unixSeconds))).offsetSeconds;
}

} // namespace

double SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds =
        static_cast<std::time_t>(duration_cast<std::chrono::seconds>(sinceEpoch).count());
    const int millis = static_cast<int>(duration_cast<milliseconds>(sinceEpoch).count() % 1000);
    const LocalTime local = LocalTimeAt(seconds);
    const auto value =
        TryEncodeDateTime(local.year, local.month, local.day, local.hour, local.minute,
                          local.second > 59 ? 59 : local.second, millis);
    return value.value_or(0.0);
}

double SystemClock::SteadySeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::SecondsUntil(double at) const {
    return RealSecondsUntil(UnixSecondsNow(), at);
}

double SystemClock::RealSeconds() const {
    return UnixSecondsNow();
}

double RealSecondsUntil(double unixSeconds, double at) {
    const long offsetNow = OffsetAt(unixSeconds);
    // A date outside the calendar's years is counted on the wall clock.
    if (!(at >= kFirstDay && at < kPastLastDay)) {
        return (at - kUnixEpochDay) * 86400.0 - static_cast<double>(offsetNow) - unixSeconds;
    }
    // The instant whose wall clock reads `at`: first as if the offset stayed as it is now,
    // then with the offset in force at that first guess, which takes in a change of daylight
    // saving in between. Of a repeated hour that is its first time round.
    const double wallSeconds = (at - kUnixEpochDay) * 86400.0;
    const double guess = wallSeconds - static_cast<double>(offsetNow);
    const long offsetThen = OffsetAt(guess);
    const double instant = wallSeconds - static_cast<double>(offsetThen);
    if (OffsetAt(instant) == offsetThen) {
        return instant - unixSeconds;
    }
    // The clocks go forward over `at`, so the wall clock never reads it: it is passed at the
    // moment they go forward. That moment lies between the two readings; halve the gap down to
    // under a second.
    double before = std::min(guess, instant);
    double after = std::max(guess, instant);
    const auto wallAt = [](double moment) {
        return moment + static_cast<double>(OffsetAt(moment));
    };
    for (int step = 0; step < 64 && after - before > 0.5; ++step) {
        const double middle = before + (after - before) / 2;
        (wallAt(middle) >= wallSeconds ? after : before) = middle;
    }
    return after - unixSeconds;
}

} // namespace pagebell
