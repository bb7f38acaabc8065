/*
 * Pins down how a TUrl works out its next due time from its rule and the clock. Most rules run as
 * rows of one table: small builders fill a Schedule, the parameterized test copies it into a TUrl
 * on a FakeClock set to the row's time, arms the entry and compares the outcome. A rule with no
 * next time must leave 0 and an inactive entry. Single tests after the table cover a second
 * firing, an inactive entry, the fitting of a day to its month, and copying.
 */
#include "store/DateTime.h"
#include "store/Url.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

// Throws on a text that is no real date, so a mistyped row fails its test instead of being
// compared as some other time.
double At(const char* text) {
    const auto value = StrToDateTime(text);
    if (!value) {
        throw std::invalid_argument(text);
    }
    return *value;
}

struct Schedule {
    // In the three selectors -1 means that nothing was chosen, and the rows NoKind, UnitMissing
    // and PeriodMissing expect no next time from it. A builder therefore sets only the fields its
    // own kind uses.
    std::int32_t kind = -1;
    std::int32_t intervalType = -1;
    std::int32_t interval = 0;
    std::int32_t maiType = -1;
    std::int32_t maiDay = 0;
    std::int32_t maiHour = 0;
    std::int32_t maiMin = 0;
    const char* sitei = nullptr;
};

struct ScheduleCase {
    const char* name;
    Schedule schedule;
    const char* storedAt;
    const char* expected; // nullptr: no next time, the entry falls inactive
};

// Shows a failing row by its name; without this GoogleTest would print the raw bytes of the
// struct.
void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

class ArmingAnEntry : public testing::TestWithParam<ScheduleCase> {};

TEST_P(ArmingAnEntry, GivesTheNextDueTime) {
    const ScheduleCase& c = GetParam();
    FakeClock clock(At(c.storedAt));
    TUrl url(clock);
    url.Kind = c.schedule.kind;
    url.IntervalType = c.schedule.intervalType;
    url.Interval = c.schedule.interval;
    url.MaiType = c.schedule.maiType;
    url.MaiDay = c.schedule.maiDay;
    url.MaiHour = c.schedule.maiHour;
    url.MaiMin = c.schedule.maiMin;
    // Only the rows made by Given carry a date; the others pass 0.
    url.SiteiTime = c.schedule.sitei ? At(c.schedule.sitei) : 0.0;
    // Must come before UpdateNextTime, which leaves an inactive entry untouched. Without it the
    // rows that expect a time would find none.
    url.SetActive(1);
    url.UpdateNextTime();
    if (c.expected == nullptr) {
        EXPECT_EQ(url.GetNextTime(), 0.0) << FormatDateTime(url.GetNextTime());
        // The entry was armed just above, so a 0 here shows that UpdateNextTime itself switched it
        // off.
        EXPECT_EQ(url.Active(), 0);
    } else {
        // The text makes a failure readable but drops the milliseconds. The tolerance in the next
        // check, 1e-9 of a day or about 0.09 ms, catches a difference the text would hide.
        EXPECT_EQ(FormatDateTime(url.GetNextTime()), c.expected);
        EXPECT_NEAR(url.GetNextTime(), At(c.expected), 1e-9);
        EXPECT_EQ(url.Active(), 1);
    }
}

// Type 0 counts days, 1 hours and 2 minutes: Interval(2, 90) stored at 23:00 is due at 00:30 the
// next day. Other types give no next time.
Schedule Interval(std::int32_t type, std::int32_t count) {
    Schedule s;
    s.kind = 1;
    s.intervalType = type;
    s.interval = count;
    return s;
}

// Type 0 is monthly, 1 daily, 2 hourly and 3 weekly. A daily rule does not use the day, and an
// hourly one uses neither day nor hour, so their rows pass 0 there: Periodic(2, 0, 0, 10) at 23:45
// is due at 00:10.
Schedule Periodic(std::int32_t type, std::int32_t day, std::int32_t hour, std::int32_t minute) {
    Schedule s;
    s.kind = 2;
    s.maiType = type;
    s.maiDay = day;
    s.maiHour = hour;
    s.maiMin = minute;
    return s;
}

// The weekdays of a weekly rule, as its MaiDay holds them.
enum Weekdays : std::int32_t {
    // Bit 0 is Sunday, in step with the numbers DayOfWeek returns. Days are combined by or: kMon |
    // kThu is 2 + 16 = 18, and the seven bits together make 0x7F. A mask of 0, or one with bits
    // outside these seven such as 128 or -1, gives no next time.
    kSun = 1 << 0,
    kMon = 1 << 1,
    kTue = 1 << 2,
    kWed = 1 << 3,
    kThu = 1 << 4,
    kFri = 1 << 5,
    kSat = 1 << 6,
    kEveryDay = 0x7F,
};

Schedule Weekly(std::int32_t weekdays, std::int32_t hour, std::int32_t minute) {
    return Periodic(3, weekdays, hour, minute);
}

// Keeps the pointer and not a copy of the text, so pass a literal or something else that outlives
// the row. At reads it only when the test runs.
Schedule Given(const char* when) {
    Schedule s;
    s.kind = 0;
    s.sitei = when;
    return s;
}

// For rows where the kind alone decides: neither -1 nor 3 is a kind that can be armed.
Schedule Kind(std::int32_t kind) {
    Schedule s;
    s.kind = kind;
    return s;
}

// Periodic results lie strictly after the stored time: on Wednesday 2027/01/06 a kWed rule for
// 09:00 is due that day at 08:59:59, but on the 13th once it is 09:00:00. A given time is exempt
// and may stay in the past. A monthly day from 29 to 31 falls back to the month's last day, so 31
// passed in January 2003 gives 02/28, while 0 and 32 are refused. WeeklyPastTheLastYear has no
// result because the next Monday lies in the year 10000. Row names become test names, so keep them
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, ArmingAnEntry,
    testing::Values(
        ScheduleCase{"ThreeHours", Interval(1, 3), "2003/04/10 10:17:30", "2003/04/10 13:17:30"},
        ScheduleCase{"TwoDays", Interval(0, 2), "2003/12/31 08:00:00", "2004/01/02 08:00:00"},
        ScheduleCase{"NinetyMinutes", Interval(2, 90), "2003/04/10 23:00:00",
                     "2003/04/11 00:30:00"},
        ScheduleCase{"UnitMissing", Interval(-1, 3), "2003/04/10 10:00:00", nullptr},
        ScheduleCase{"UnitUnknown", Interval(3, 3), "2003/04/10 10:00:00", nullptr},
        ScheduleCase{"Monthly31InApril", Periodic(0, 31, 9, 0), "2003/04/10 10:00:00",
                     "2003/04/30 09:00:00"},
        ScheduleCase{"Monthly31PassedInJanuary", Periodic(0, 31, 9, 0), "2003/01/31 10:00:00",
                     "2003/02/28 09:00:00"},
        ScheduleCase{"Monthly31LeapFebruary", Periodic(0, 31, 9, 0), "2004/01/31 10:00:00",
                     "2004/02/29 09:00:00"},
        ScheduleCase{"Monthly29In2100IsNoLeapYear", Periodic(0, 29, 9, 0), "2100/01/30 10:00:00",
                     "2100/02/28 09:00:00"},
        ScheduleCase{"Monthly31February2100", Periodic(0, 31, 9, 0), "2100/02/10 10:00:00",
                     "2100/02/28 09:00:00"},
        ScheduleCase{"Monthly30February2000", Periodic(0, 30, 9, 0), "2000/02/10 10:00:00",
                     "2000/02/29 09:00:00"},
        ScheduleCase{"Monthly10InDecember", Periodic(0, 10, 8, 0), "2003/12/15 12:00:00",
                     "2004/01/10 08:00:00"},
        ScheduleCase{"Monthly31PassedInDecember", Periodic(0, 31, 9, 0), "2003/12/31 10:00:00",
                     "2004/01/31 09:00:00"},
        ScheduleCase{"MonthlyDay0", Periodic(0, 0, 9, 0), "2003/04/10 10:00:00", nullptr},
        ScheduleCase{"MonthlyDay32", Periodic(0, 32, 9, 0), "2003/04/10 10:00:00", nullptr},
        ScheduleCase{"DailyPassed", Periodic(1, 0, 9, 30), "2003/04/10 09:30:20",
                     "2003/04/11 09:30:00"},
        ScheduleCase{"DailyEqualToNowCountsAsPast", Periodic(1, 0, 9, 30), "2003/04/10 09:30:00",
                     "2003/04/11 09:30:00"},
        ScheduleCase{"DailyLater", Periodic(1, 0, 9, 30), "2003/04/10 09:29:59",
                     "2003/04/10 09:30:00"},
        ScheduleCase{"DailyHour24", Periodic(1, 0, 24, 0), "2003/04/10 09:00:00", nullptr},
        ScheduleCase{"HourlyPassed", Periodic(2, 0, 0, 0), "2003/04/10 10:00:05",
                     "2003/04/10 11:00:00"},
        ScheduleCase{"HourlyLater", Periodic(2, 0, 0, 0), "2003/04/10 09:59:59",
                     "2003/04/10 10:00:00"},
        ScheduleCase{"HourlyAcrossMidnight", Periodic(2, 0, 0, 10), "2003/12/31 23:45:00",
                     "2004/01/01 00:10:00"},
        ScheduleCase{"HourlyMinute60", Periodic(2, 0, 0, 60), "2003/04/10 09:00:00", nullptr},
        ScheduleCase{"PeriodMissing", Periodic(-1, 1, 1, 1), "2003/04/10 10:00:00", nullptr},
        ScheduleCase{"PeriodUnknown", Periodic(4, 1, 1, 1), "2003/04/10 10:00:00", nullptr},
        // 2027/01/06 is a Wednesday.
        ScheduleCase{"WeeklyEveryDayLaterToday", Weekly(kEveryDay, 9, 0), "2027/01/06 08:59:59",
                     "2027/01/06 09:00:00"},
        ScheduleCase{"WeeklyEveryDayPassedToday", Weekly(kEveryDay, 9, 0), "2027/01/06 09:00:01",
                     "2027/01/07 09:00:00"},
        ScheduleCase{"WeeklyEveryDayEqualToNowCountsAsPast", Weekly(kEveryDay, 9, 0),
                     "2027/01/06 09:00:00", "2027/01/07 09:00:00"},
        ScheduleCase{"WeeklyTodayLater", Weekly(kWed, 9, 0), "2027/01/06 08:59:59",
                     "2027/01/06 09:00:00"},
        ScheduleCase{"WeeklyTodayEqualToNowIsAWeekOn", Weekly(kWed, 9, 0), "2027/01/06 09:00:00",
                     "2027/01/13 09:00:00"},
        ScheduleCase{"WeeklyTodayPassedIsAWeekOn", Weekly(kWed, 9, 0), "2027/01/06 09:00:01",
                     "2027/01/13 09:00:00"},
        ScheduleCase{"WeeklyLaterThisWeek", Weekly(kSat, 9, 0), "2027/01/06 10:00:00",
                     "2027/01/09 09:00:00"},
        ScheduleCase{"WeeklyEarlierInTheWeekIsNextWeek", Weekly(kMon, 9, 0), "2027/01/06 10:00:00",
                     "2027/01/11 09:00:00"},
        ScheduleCase{"WeeklyTheNearerOfTwoDays", Weekly(kMon | kThu, 9, 0), "2027/01/06 10:00:00",
                     "2027/01/07 09:00:00"},
        ScheduleCase{"WeeklyTwoDaysFromFriday", Weekly(kMon | kThu, 9, 0), "2027/01/08 10:00:00",
                     "2027/01/11 09:00:00"},
        ScheduleCase{"WeeklyWeekdaysFromFridayEvening", Weekly(kEveryDay & ~(kSat | kSun), 17, 30),
                     "2027/01/08 17:30:00", "2027/01/11 17:30:00"},
        ScheduleCase{"WeeklySundayAfterSaturdayNight", Weekly(kSun, 0, 0), "2027/01/09 23:59:00",
                     "2027/01/10 00:00:00"},
        ScheduleCase{"WeeklySaturdayFromSunday", Weekly(kSat, 23, 59), "2027/01/10 00:00:00",
                     "2027/01/16 23:59:00"},
        ScheduleCase{"WeeklyAcrossTheYear", Weekly(kMon, 9, 0), "2026/12/31 10:00:00",
                     "2027/01/04 09:00:00"},
        ScheduleCase{"WeeklyAcrossTheMonth", Weekly(kSun, 9, 0), "2027/04/30 10:00:00",
                     "2027/05/02 09:00:00"},
        ScheduleCase{"WeeklyOnALeapDay", Weekly(kTue, 9, 0), "2028/02/28 10:00:00",
                     "2028/02/29 09:00:00"},
        ScheduleCase{"WeeklyBefore1899", Weekly(kSat, 9, 0), "1899/12/29 10:00:00",
                     "1899/12/30 09:00:00"},
        ScheduleCase{"WeeklyPastTheLastYear", Weekly(kMon, 9, 0), "9999/12/31 10:00:00", nullptr},
        ScheduleCase{"WeeklyNoDay", Weekly(0, 9, 0), "2027/01/06 08:00:00", nullptr},
        ScheduleCase{"WeeklyMask128", Weekly(128, 9, 0), "2027/01/06 08:00:00", nullptr},
        ScheduleCase{"WeeklyMaskNegative", Weekly(-1, 9, 0), "2027/01/06 08:00:00", nullptr},
        ScheduleCase{"WeeklyHour24", Weekly(kEveryDay, 24, 0), "2027/01/06 08:00:00", nullptr},
        ScheduleCase{"WeeklyHourNegative", Weekly(kEveryDay, -1, 0), "2027/01/06 08:00:00",
                     nullptr},
        ScheduleCase{"WeeklyMinute60", Weekly(kWed, 9, 60), "2027/01/06 08:00:00", nullptr},
        ScheduleCase{"GivenTimeInThePast", Given("2003/04/01 08:00:00"), "2003/04/10 10:00:00",
                     "2003/04/01 08:00:00"},
        ScheduleCase{"GivenTimeAhead", Given("2003/05/01 08:00:00"), "2003/04/10 10:00:00",
                     "2003/05/01 08:00:00"},
        ScheduleCase{"NoKind", Kind(-1), "2003/04/10 10:00:00", nullptr},
        ScheduleCase{"UnknownKind", Kind(3), "2003/04/10 10:00:00", nullptr}),
    [](const testing::TestParamInfo<ScheduleCase>& row) { return row.param.name; });

TEST(Schedule, IntervalCountsFromTheMomentOfFiring) {
    // The entry goes on reading this clock after it is built, which is how Set below changes the
    // time it sees. The clock must therefore outlive the entry.
    FakeClock clock(At("2003/04/10 10:17:30"));
    TUrl url(clock);
    url.Kind = 1;
    url.IntervalType = 1;
    url.Interval = 3;
    url.SetActive(1);
    url.UpdateNextTime();
    // The entry was due at 13:17:30 and is updated 34 seconds late. The next three hours count
    // from 13:18:04, so the delay is carried along and not made up.
    clock.Set(At("2003/04/10 13:18:04"));
    url.UpdateNextTime();
    EXPECT_EQ(FormatDateTime(url.GetNextTime()), "2003/04/10 16:18:04");
}

TEST(Schedule, InactiveEntryIsLeftAlone) {
    FakeClock clock(At("2003/04/10 10:00:00"));
    TUrl url(clock);
    url.Kind = 1;
    url.IntervalType = 0;
    url.Interval = 1;
    // The rule itself is valid, one day, and SetActive was not called. That 123.5 survives the
    // update shows that being inactive is what stops it.
    url.SetNextTime(123.5);
    url.UpdateNextTime();
    EXPECT_EQ(url.GetNextTime(), 123.5);
    EXPECT_EQ(url.Active(), 0);
}

TEST(Schedule, AdjustDayFitsTheMonthAndRollsThirteenOver) {
    struct Row {
        std::int32_t year, month, day;
        std::int32_t wantYear, wantMonth, wantDay;
        bool result;
    };
    // A day from 29 to 31 is cut to the month's length, but 32 passes unchanged with true, so the
    // result alone does not vouch for the day. Month 13, one step past December, becomes January
    // of the next year: 2003/13/31 gives 2004/01/31. Months 0 and 14 return false and leave the
    // three values as they were.
    const Row rows[] = {
        {2003, 2, 30, 2003, 2, 28, true},  {2004, 2, 31, 2004, 2, 29, true},
        {2100, 2, 29, 2100, 2, 28, true},  {2000, 2, 29, 2000, 2, 29, true},
        {2003, 4, 31, 2003, 4, 30, true},  {2003, 4, 32, 2003, 4, 32, true},
        {2003, 13, 31, 2004, 1, 31, true}, {2003, 1, 31, 2003, 1, 31, true},
        {2003, 0, 5, 2003, 0, 5, false},   {2003, 14, 5, 2003, 14, 5, false},
    };
    for (const Row& r : rows) {
        // Works on copies because AdjustDay changes its arguments in place, and the row is still
        // needed for the failure message.
        std::int32_t y = r.year, m = r.month, d = r.day;
        EXPECT_EQ(TUrl::AdjustDay(y, m, d), r.result) << r.year << "/" << r.month << "/" << r.day;
        EXPECT_EQ(y, r.wantYear);
        EXPECT_EQ(m, r.wantMonth);
        EXPECT_EQ(d, r.wantDay);
    }
}

TEST(Schedule, CopyTakesEverythingButTheDescription) {
    FakeClock clock(1000.0);
    TUrl source(clock);
    source.KeyName = "key";
    source.Url = "http://example.com/";
    source.SetNextTime(1234.5);
    source.SetActive(1);
    source.Kind = 2;
    source.SiteiTime = 99.25;
    source.DelFlag = 1;
    source.IntervalType = 2;
    // From here to MaiMin neighbouring fields hold different numbers, 7, 1, 3, 4 and 5, so a copy
    // that swapped two of them would fail.
    source.Interval = 7;
    source.MaiType = 1;
    source.MaiDay = 3;
    source.MaiHour = 4;
    source.MaiMin = 5;
    source.Setsumei = "source description";
    TUrl target(clock);
    // Both entries have a description, so the check can tell a text left alone from one
    // overwritten or cleared.
    target.Setsumei = "kept";
    target.Copy(source);
    EXPECT_EQ(target.Setsumei, "kept");
    EXPECT_EQ(target.KeyName, "key");
    EXPECT_EQ(target.Url, "http://example.com/");
    EXPECT_EQ(target.GetNextTime(), 1234.5);
    EXPECT_EQ(target.Active(), 1);
    EXPECT_EQ(target.Kind, 2);
    EXPECT_EQ(target.SiteiTime, 99.25);
    EXPECT_EQ(target.DelFlag, 1);
    EXPECT_EQ(target.IntervalType, 2);
    EXPECT_EQ(target.Interval, 7);
    EXPECT_EQ(target.MaiType, 1);
    EXPECT_EQ(target.MaiDay, 3);
    EXPECT_EQ(target.MaiHour, 4);
    EXPECT_EQ(target.MaiMin, 5);
}

} // namespace
} // namespace pagebell
