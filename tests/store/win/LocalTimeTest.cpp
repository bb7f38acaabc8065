/*
 * Checks the local time breakdown against the C runtime's zone rules, with a guard that sets TZ
 * for one scope and restores it. A table covers zones on both sides of UTC, and a separate test
 * covers an instant the runtime rejects.
 */
#include "store/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <time.h>

namespace pagebell {
namespace {

// The C runtime's time zone set by TZ, in its own notation, while it lives.
class ZoneSetTo {
public:
    explicit ZoneSetTo(const std::string& zone) {
        const char* old = std::getenv("TZ");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        _putenv(("TZ=" + zone).c_str());
        // The runtime keeps its own zone values, so they must be reread after each change of TZ.
        _tzset();
    }
    ~ZoneSetTo() {
        // _putenv removes a variable given without a value, so a TZ that was unset becomes unset
        // again.
        _putenv(("TZ=" + saved_.value_or("")).c_str());
        _tzset();
    }
    ZoneSetTo(const ZoneSetTo&) = delete;
    ZoneSetTo& operator=(const ZoneSetTo&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(LocalTime, BreaksAnInstantDownByTheZone) {
    struct Case {
        const char* zone;
        std::time_t instant;
        LocalTime local;
    };
    // The same instant, 22:13:20 UTC, falls on the 15th nine hours ahead and on the 14th eight
    // hours behind.
    const Case cases[] = {
        {"UTC0", 0, {1970, 1, 1, 0, 0, 0, 0}},
        {"JST-9", 1700000000, {2023, 11, 15, 7, 13, 20, 9 * 3600}},
        {"PST8", 1700000000, {2023, 11, 14, 14, 13, 20, -8 * 3600}},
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

// The C runtime breaks down no instant before 1970: day 0 says it could not tell.
TEST(LocalTime, AnInstantTheSystemCannotBreakDownHasNoDay) {
    // With a fixed zone the result does not depend on the machine's own offset.
    const ZoneSetTo zone("UTC0");
    EXPECT_EQ(LocalTimeAt(-1).day, 0);
}

} // namespace
} // namespace pagebell
