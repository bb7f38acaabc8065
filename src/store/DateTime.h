#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagebell {

// Date-times are doubles: whole days since 1899-12-30 plus the time of day as the fraction,
// in local wall-clock time. Before 1899-12-30 the whole part is negative and the fraction
// still counts forwards from midnight (-1.25 is 1899-12-29 06:00).

inline constexpr double kOneHour = 1.0 / 24.0;
inline constexpr double kOneMinute = 1.0 / 1440.0;

// True when `a` is a later moment than `b`. Date-times that round to the same millisecond are
// the same moment: a time reached by adding hours and one composed from its fields may differ
// in the last bits.
inline bool IsLater(double a, double b) {
    return a - b > 0.5 / 86400000.0;
}

struct DateTimeFields {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month); // 0 for a month outside 1..12

// Empty when the fields name no real Gregorian date and time of day.
std::optional<double> TryEncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int millisecond = 0);

// Rounds to the nearest millisecond before splitting, so 10:00 + 1/24 reads as 11:00:00.
DateTimeFields DecodeDateTime(double value);

// The weekday of the date DecodeDateTime reads: 0 Sunday, 1 Monday ... 6 Saturday.
int DayOfWeek(double value);

// "yyyy/mm/dd hh:nn:ss"
std::string FormatDateTime(double value);

// Strict reading of "year/month/day" with an optional " hour:minute[:second]". Every part
// must be digits and the whole must name a real date and time of day; otherwise empty.
std::optional<double> StrToDateTime(std::string_view text);

} // namespace pagebell
