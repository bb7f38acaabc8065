/*
 * Turns calendar fields into date-time doubles and back, and reads and writes them as text. Text
 * goes through StrToDateTime, which splits it and parses the numbers, then leaves the check of
 * ranges and real dates to TryEncodeDateTime. In the other direction DecodeDateTime and DayOfWeek
 * both take the day from SplitDays, so they agree on the date even when rounding carries a time to
 * midnight. Nothing here keeps state between calls.
 */
#include "store/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pagebell {
namespace {

using namespace std::chrono;

constexpr long long kMsPerDay = 86'400'000LL;
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

// Digits only, so a sign or a blank gives empty. Nine digits at most keep the value at or below
// 999,999,999, which fits an int without overflow.
std::optional<int> ParseNumber(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Adjacent separators yield an empty part, which ParseNumber then refuses: "2024//5" splits into
// three parts, the middle one empty. The parts point into the caller's text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A date-time as its whole days and the milliseconds into the last, rounded to the nearest
// millisecond; what no calendar date can hold reads as day 0.
struct DaySplit {
    long long dayCount = 0;
    long long msOfDay = 0;
};

DaySplit SplitDays(double value) {
    // NaN needs the isfinite test, since it would pass the comparison. The bound also keeps the
    // product in milliseconds well inside a long long.
    if (!std::isfinite(value) || std::fabs(value) > 3'000'000.0) {
        return {};
    }
    DaySplit split;
    if (value >= 0) {
        // Rounding the total before dividing lets a carry reach the day: 1.9999999999 becomes
        // 172,800,000 ms, which is day 2 at 0 ms.
        const long long total = std::llround(value * static_cast<double>(kMsPerDay));
        split.dayCount = total / kMsPerDay;
        split.msOfDay = total % kMsPerDay;
    } else {
        // Truncation goes towards zero, so -1.25 gives day -1 and 0.25 of a day, 06:00.
        const double whole = std::trunc(value);
        split.dayCount = static_cast<long long>(whole);
        split.msOfDay = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
        if (split.msOfDay >= kMsPerDay) {
            split.msOfDay -= kMsPerDay;
            split.dayCount -= 1;
        }
    }
    return split;
}

} // namespace

bool IsLeapYear(int y) {
    return year{y}.is_leap();
}

int DaysInMonth(int y, int m) {
    if (m < 1 || m > 12) {
        return 0;
    }
    return static_cast<int>(
        static_cast<unsigned>((year{y} / month{static_cast<unsigned>(m)} / last).day()));
}

std::optional<double> TryEncodeDateTime(int y, int m, int d, int h, int n, int s, int ms) {
    // The month is tested before DaysInMonth is called, and every field before the unsigned casts
    // below.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || h < 0 || h > 23 ||
        n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) {
        return std::nullopt;
    }
    const sys_days date{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
    const double days = static_cast<double>((date - kEpoch).count());
    const double time = static_cast<double>(((h * 60LL + n) * 60LL + s) * 1000LL + ms) /
                        static_cast<double>(kMsPerDay);
    // Before the epoch the time is subtracted: 1899-12-29 06:00 is -1 - 0.25 = -1.25. Adding would
    // give -0.75, which SplitDays reads as day 0 at 18:00.
    return days >= 0 ? days + time : days - time;
}

DateTimeFields DecodeDateTime(double value) {
    const DaySplit split = SplitDays(value);
    const year_month_day date{kEpoch + days{split.dayCount}};
    DateTimeFields fields;
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.hour = static_cast<int>(split.msOfDay / 3'600'000);
    fields.minute = static_cast<int>(split.msOfDay / 60'000 % 60);
    fields.second = static_cast<int>(split.msOfDay / 1000 % 60);
    fields.millisecond = static_cast<int>(split.msOfDay % 1000);
    return fields;
}

int DayOfWeek(double value) {
    return static_cast<int>(weekday{kEpoch + days{SplitDays(value).dayCount}}.c_encoding());
}

std::string FormatDateTime(double value) {
    const DateTimeFields f = DecodeDateTime(value);
    char text[40];
    // Milliseconds are dropped, not rounded: 10:00:00.999 prints as 10:00:00.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return text;
}

std::optional<double> StrToDateTime(std::string_view text) {
    std::string_view datePart = text;
    std::string_view timePart;
    if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
        datePart = text.substr(0, blank);
        timePart = text.substr(blank + 1);
        // A trailing blank is refused here; otherwise the empty time would pass as a date without
        // one.
        if (timePart.empty()) {
            return std::nullopt;
        }
    }
    const auto dateFields = Split(datePart, '/');
    if (dateFields.size() != 3) {
        return std::nullopt;
    }
    const auto y = ParseNumber(dateFields[0]);
    const auto m = ParseNumber(dateFields[1]);
    const auto d = ParseNumber(dateFields[2]);
    if (!y || !m || !d) {
        return std::nullopt;
    }
    int h = 0, n = 0, s = 0;
    if (!timePart.empty()) {
        const auto timeFields = Split(timePart, ':');
        if (timeFields.size() < 2 || timeFields.size() > 3) {
            return std::nullopt;
        }
        const auto hv = ParseNumber(timeFields[0]);
        const auto nv = ParseNumber(timeFields[1]);
        const auto sv = timeFields.size() == 3 ? ParseNumber(timeFields[2]) : std::optional<int>(0);
        if (!hv || !nv || !sv) {
            return std::nullopt;
        }
        h = *hv;
        n = *nv;
        s = *sv;
    }
    return TryEncodeDateTime(*y, *m, *d, h, n, s);
}

} // namespace pagebell
