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

// The instant a local wall-clock date-time names, by the C library's time zone rules. A time
// that a change of daylight saving skips is taken as the rules make it.
double UnixSecondsOf(double local) {
    const DateTimeFields fields = DecodeDateTime(local);
    std::tm wall{};
    wall.tm_year = fields.year - 1900;
    wall.tm_mon = fields.month - 1;
    wall.tm_mday = fields.day;
    wall.tm_hour = fields.hour;
    wall.tm_min = fields.minute;
    wall.tm_sec = fields.second;
    wall.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&wall);
    return static_cast<double>(seconds) + fields.millisecond / 1000.0;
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
    // A date outside the calendar's years, or one the C library cannot place, is counted
    // on the wall clock.
    const double wall = (at - Now()) * 86400.0;
    if (!(at >= kFirstDay && at < kPastLastDay)) {
        return wall;
    }
    const double instant = UnixSecondsOf(at);
    return instant != -1.0 ? instant - UnixSecondsNow() : wall;
}

} // namespace pagebell
