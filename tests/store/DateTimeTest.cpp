/*
 * Checks the conversions between calendar dates and serial days, a double that counts days from
 * 1899/12/30 and holds the time of day in its fraction. Encoding, formatting, splitting and the
 * weekday are held against fixed values, then a table of texts goes through StrToDateTime. Many
 * results are compared as formatted text, so a fault in FormatDateTime shows up in several tests
 * at once.
 */
#include "store/Clock.h"
#include "store/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace pagebell {
namespace {

TEST(DateTime, SerialZeroIsTheLastDaysOf1899) {
    EXPECT_EQ(FormatDateTime(0.0), "1899/12/30 00:00:00");
    EXPECT_EQ(FormatDateTime(1.5), "1899/12/31 12:00:00");
    // Below zero the whole part counts days back while the fraction still counts forward from
    // midnight: -1.25 is one day before 1899/12/30, at a quarter of the day, 06:00. Taking the
    // floor, -2, would give the wrong date.
    EXPECT_EQ(FormatDateTime(-1.25), "1899/12/29 06:00:00");
    EXPECT_EQ(TryEncodeDateTime(1899, 12, 29, 6).value(), -1.25);
    EXPECT_EQ(TryEncodeDateTime(2003, 4, 10).value(), 37721.0);
}

TEST(DateTime, RoundsToTheMillisecondBeforeSplitting) {
    const double ten = TryEncodeDateTime(2003, 4, 10, 10).value();
    EXPECT_EQ(FormatDateTime(ten + 0.041666666666666664), "2003/04/10 11:00:00");
    const double almostMidnight = TryEncodeDateTime(2003, 4, 10, 23, 59, 59, 999).value();
    // The text cuts milliseconds off, so 23:59:59.999 stays in its day. Below, 0.4 ms more rounds
    // back to 999, while 0.6 ms more rounds up and carries into the next date.
    EXPECT_EQ(FormatDateTime(almostMidnight), "2003/04/10 23:59:59");
    EXPECT_EQ(DecodeDateTime(almostMidnight + 0.0004 / 86400).millisecond, 999);
    EXPECT_EQ(FormatDateTime(almostMidnight + 0.0006 / 86400), "2003/04/11 00:00:00");
}

TEST(DateTime, GregorianLeapYears) {
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsLeapYear(2003));
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    // A month that does not exist has 0 days, so no day number fits it.
    EXPECT_EQ(DaysInMonth(2003, 13), 0);
}

TEST(DateTime, DayOfWeekOfTheDateAsDecoded) {
    struct Row {
        double at;
        int weekday; // 0 Sunday
    };
    // The negative rows need the date as split, not the floor of the serial: -0.5 is noon on
    // Saturday 1899/12/30, where a floor of -1 would give Friday.
    const Row rows[] = {
        {0.0, 6},                                                 // 1899/12/30, a Saturday
        {1.75, 0},                                                // 1899/12/31 18:00
        {-1.0, 5},                                                // 1899/12/29
        {-1.25, 5},                                               // 1899/12/29 06:00
        {-0.5, 6},                                                // 1899/12/30 12:00
        {TryEncodeDateTime(1, 1, 1).value(), 1},                  // a Monday
        {TryEncodeDateTime(2000, 2, 29, 12).value(), 2},          // a Tuesday
        {TryEncodeDateTime(2026, 12, 31, 23, 59, 59).value(), 4}, // a Thursday
        {TryEncodeDateTime(2027, 1, 4).value(), 1},               // a Monday
        {TryEncodeDateTime(9999, 12, 31, 23, 59).value(), 5},     // a Friday
        // A Saturday's last moment that rounds to the Sunday after it.
        {TryEncodeDateTime(2027, 1, 9, 23, 59, 59, 999).value() + 0.0006 / 86400, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DayOfWeek(r.at), r.weekday) << FormatDateTime(r.at);
    }
}

struct TextCase {
    const char* text;
    const char* expected; // nullptr: must not convert
};

// GoogleTest finds this by the argument's type; the quotes make an empty text or a trailing blank
// visible in a failure.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class StrToDateTimeCase : public testing::TestWithParam<TextCase> {};

TEST_P(StrToDateTimeCase, ReadsOnlyRealDatesAndTimes) {
    const auto& c = GetParam();
    const auto value = StrToDateTime(c.text);
    if (c.expected == nullptr) {
        EXPECT_FALSE(value.has_value()) << FormatDateTime(value.value_or(0));
    } else {
        // Ends the test on failure, since reading an empty optional below would be undefined.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(FormatDateTime(*value), c.expected);
    }
}

// One-digit fields and missing seconds are accepted; an hour without minutes, a trailing blank or
// a leading sign is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToDateTimeCase,
    testing::Values(TextCase{"2003/04/10", "2003/04/10 00:00:00"},
                    TextCase{"2003/4/1 9:05", "2003/04/01 09:05:00"},
                    TextCase{"2004/02/29 23:59:59", "2004/02/29 23:59:59"},
                    TextCase{"2003/02/29", nullptr}, TextCase{"2003/02/30 10:00:00", nullptr},
                    TextCase{"2100/02/29", nullptr}, TextCase{"2003/13/01", nullptr},
                    TextCase{"2003/04/31", nullptr}, TextCase{"2003/04/10 24:00:00", nullptr},
                    TextCase{"2003/04/10 10:60:00", nullptr}, TextCase{"2003//10", nullptr},
                    TextCase{"2003/04/10 ", nullptr}, TextCase{"2003/04/1a", nullptr},
                    TextCase{"-2003/04/10", nullptr}, TextCase{"2003/04/10 10", nullptr},
                    TextCase{"", nullptr}, TextCase{"2003/04/10/1", nullptr}));

} // namespace
} // namespace pagebell
