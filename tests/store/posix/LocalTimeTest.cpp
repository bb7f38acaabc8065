#include "store/LocalTime.h"

#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/posix/ZoneSetTo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pagebell {
namespace {

using test::ZoneSetTo;

TEST(LocalTime, BreaksAnInstantDownByTheZonesRules) {
    // Clocks go forward from 02:00 to 03:00 on the second Sunday of March, 2027-03-14.
    const char* kSpringForward = "XST8XDT,M3.2.0/2,M3.3.0/2";
    struct Case {
        const char* zone;
        std::time_t instant;
        LocalTime local;
    };
    // TZ counts hours west of UTC, so JST-9 is nine hours ahead: 22:13:20 UTC becomes 07:13:20 the
    // next day. The two spring cases are one second apart, yet go from 01:59:59 to 03:00:00.
    const Case cases[] = {
        {"UTC0", 0, {1970, 1, 1, 0, 0, 0, 0}},
        {"UTC0", -1, {1969, 12, 31, 23, 59, 59, 0}},
        {"JST-9", 1700000000, {2023, 11, 15, 7, 13, 20, 9 * 3600}},
        {kSpringForward, 1805018399, {2027, 3, 14, 1, 59, 59, -8 * 3600}},
        {kSpringForward, 1805018400, {2027, 3, 14, 3, 0, 0, -7 * 3600}},
        {"UTC0", 253402300799, {9999, 12, 31, 23, 59, 59, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.instant));
        const ZoneSetTo zone(c.zone);
        const LocalTime local = LocalTimeAt(c.instant);
        EXPECT_EQ(local.year, c.local.year);
        EXPECT_EQ(local.month, c.local.month);
        EXPECT_EQ(local.day, c.local.day);
        EXPECT_EQ(local.hour, c.local.hour);
        EXPECT_EQ(local.minute, c.local.minute);
        EXPECT_EQ(local.second, c.local.second);
        EXPECT_EQ(local.offsetSeconds, c.local.offsetSeconds);
    }
}

// The system clock counts real seconds to a local time: in a zone whose clocks go forward at
// 02:00, 03:30 is one hour after 01:30 that night and two hours after it the night before.
TEST(SystemClock, SecondsUntilALocalTimeCountRealTime) {
    const ZoneSetTo zone("XST8XDT,M3.2.0/2,M3.3.0/2");
    const SystemClock clock;
    const auto gap = [&](const char* from, const char* to) {
        return clock.SecondsUntil(StrToDateTime(to).value()) -
               clock.SecondsUntil(StrToDateTime(from).value());
    };
    EXPECT_NEAR(gap("2027/03/14 01:30", "2027/03/14 03:30"), 3600, 1);
    EXPECT_NEAR(gap("2027/03/13 01:30", "2027/03/13 03:30"), 7200, 1);
    // Back at 02:00 on the third Sunday: 00:30 to 03:30 holds the repeated hour.
    EXPECT_NEAR(gap("2027/03/21 00:30", "2027/03/21 03:30"), 14400, 1);
    // Now is no time away.
    EXPECT_NEAR(clock.SecondsUntil(clock.Now()), 0, 1);
}

// 02:30 is skipped that night: it is passed as the clocks go forward at 02:00, not an hour
// before, and the half hour before it is waited out, not polled.
TEST(SystemClock, ALocalTimeTheClocksSkipIsPassedAsTheyGoForward) {
    const ZoneSetTo zone("XST8XDT,M3.2.0/2,M3.3.0/2");
    constexpr double kForward = 1805018400; // 2027-03-14 02:00 XST, 03:00 XDT
    const struct {
        double secondsBefore;
        const char* at;
        double until;
    } cases[] = {
        {5400, "2027/03/14 02:30", 5400}, {1800, "2027/03/14 02:30", 1800},
        {1800, "2027/03/14 02:00", 1800}, {1800, "2027/03/14 03:00", 1800},
        {1800, "2027/03/14 03:30", 3600}, {1800, "2027/03/14 01:45", 900},
        {-600, "2027/03/14 02:30", -600}, // already passed
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RealSecondsUntil(kForward - c.secondsBefore, StrToDateTime(c.at).value()),
                    c.until, 1)
            << c.at << " from " << c.secondsBefore << " s before the change";
    }
}

} // namespace
} // namespace pagebell
