#include "store/Clock.h"

#include "store/DateTime.h"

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

// The time zone's offset from UTC at an instant, in seconds. localtime_r reads the zone's
// rules once per run; mktime would look at the zone file again at every call, that is at
// every tick.
long OffsetAt(double unixSeconds) {
    const auto instant = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm local{};
    localtime_r(&instant, &local);
    return local.tm_gmtoff;
}

} // namespace

double SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds =
        static_cast<std::time_t>(duration_cast<std::chrono::seconds>(sinceEpoch).count());
    const int millis = static_cast<int>(duration_cast<milliseconds>(sinceEpoch).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto value =
        TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, millis);
    return value.value_or(0.0);
}

double SystemClock::SteadySeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::SecondsUntil(double at) const {
    const double now = UnixSecondsNow();
    const long offsetNow = OffsetAt(now);
    // A date outside the calendar's years is counted on the wall clock.
    if (!(at >= kFirstDay && at < kPastLastDay)) {
        return (at - kUnixEpochDay) * 86400.0 - static_cast<double>(offsetNow) - now;
    }
    // The instant whose wall clock reads `at`: first as if the offset stayed as it is now,
    // then with the offset in force at that first guess, which takes in a change of daylight
    // saving in between. A time that the change skips is placed by the offset after it.
    const double wallSeconds = (at - kUnixEpochDay) * 86400.0;
    const double guess = wallSeconds - static_cast<double>(offsetNow);
    return wallSeconds - static_cast<double>(OffsetAt(guess)) - now;
}

} // namespace pagebell
