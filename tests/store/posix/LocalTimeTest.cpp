/*
 * Checks the breakdown of an instant into local date, time and offset from UTC under several
 * zones. Each case sets TZ through a guard object, converts one instant and compares every field,
 * and the guard then puts the process's zone back before the next case.
 */
#include "store/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pagebell {
namespace {

// The process's time zone set to `zone` while it lives.
class ZoneSetTo {
public:
    explicit ZoneSetTo(const char* zone) {
        const char* old = std::getenv("TZ");
        // Copied before setenv runs, since that call may invalidate the text getenv points to. An
        // empty optional records that TZ was unset, which differs from set but empty.
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneSetTo() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A second copy would restore the zone twice, the later time perhaps over a newer setting.
    ZoneSetTo(const ZoneSetTo&) = delete;
    ZoneSetTo& operator=(const ZoneSetTo&) = delete;

private:
    std::optional<std::string> saved_;
};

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

} // namespace
} // namespace pagebell
