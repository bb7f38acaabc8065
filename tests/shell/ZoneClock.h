#pragma once

// The program's clock on a real time zone's rules, for the tests that cross a change of
// daylight saving: an instant that only moves forward, read on the wall clock of the zone TZ
// names. Its calendar arithmetic is the tests' own, apart from the program's.
#include "store/Clock.h"
#include "store/posix/ZoneSetTo.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace pagebell::test {

// ---- Calendar arithmetic: days since 1899-12-30, local wall clock ----------------------

inline long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

inline const long long kEpochDays = DaysFromCivil(1899, 12, 30);

struct Fields {
    long long year;
    int month, day, hour, minute;
};

inline Fields SplitDays(double days) {
    const long long ms = std::llround(days * 86400000.0);
    long long day = ms / 86400000;
    long long inDay = ms % 86400000;
    if (inDay < 0) {
        inDay += 86400000;
        --day;
    }
    long long z = day + kEpochDays + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long y = yoe + era * 400 + (m <= 2);
    return {y, m, d, static_cast<int>(inDay / 3600000), static_cast<int>(inDay % 3600000 / 60000)};
}

inline int DaysInMonth(long long year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// 0 when the fields name no real date and time of day.
inline double Compose(long long year, int month, int day, int hour, int minute) {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59) {
        return 0;
    }
    return static_cast<double>(
               DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
               kEpochDays) +
           (hour * 60 + minute) / 1440.0;
}

// ---- The zone ---------------------------------------------------------------------------

// The local wall clock of an instant in the zone set.
inline double LocalDays(double utcSeconds) {
    const double whole = std::floor(utcSeconds);
    const auto seconds = static_cast<std::time_t>(whole);
    std::tm local{};
    localtime_r(&seconds, &local);
    return Compose(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min) +
           (local.tm_sec + (utcSeconds - whole)) / 86400.0;
}

// The instant a local wall-clock time names in the zone set.
inline double UtcSeconds(double local) {
    const Fields f = SplitDays(local);
    const long long ms = std::llround(local * 86400000.0);
    const long long inMinute = (ms % 60000 + 60000) % 60000;
    std::tm wall{};
    wall.tm_year = static_cast<int>(f.year - 1900);
    wall.tm_mon = f.month - 1;
    wall.tm_mday = f.day;
    wall.tm_hour = f.hour;
    wall.tm_min = f.minute;
    wall.tm_isdst = -1;
    return static_cast<double>(std::mktime(&wall)) + static_cast<double>(inMinute) / 1000.0;
}

class ZoneClock final : public Clock {
public:
    explicit ZoneClock(double startUtc) : utc(startUtc), start_(startUtc) {}
    double Now() const override { return LocalDays(utc); }
    double SteadySeconds() const override { return utc - start_; }
    double SecondsUntil(double at) const override { return UtcSeconds(at) - utc; }
    double RealSeconds() const override { return utc; }
    double utc; // seconds since 1970-01-01 00:00 UTC

private:
    double start_;
};

} // namespace pagebell::test
