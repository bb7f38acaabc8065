#include "platform/linux/ClockSetWatch.h"

#include <gtest/gtest.h>

#include <sys/timerfd.h>
#include <unistd.h>

namespace pagebell {
namespace {

// The watch must be able to expire and be set again: a timer set for a fixed far moment (the
// last second a 32-bit count can hold, in January 2038) would pass then and leave the program
// deaf to every later change of the clock.
TEST(ClockSetWatch, ExpiresAYearAheadOfNowAndIsSetAgainAsFar) {
    const int fd = OpenClockSetWatch();
    ASSERT_GE(fd, 0);
    constexpr long kDay = 24 * 3600;
    const auto remaining = [fd] {
        itimerspec left{};
        EXPECT_EQ(::timerfd_gettime(fd, &left), 0);
        return left.it_value.tv_sec;
    };
    EXPECT_GT(remaining(), 365 * kDay);
    EXPECT_LE(remaining(), 366 * kDay);

    itimerspec soon{};
    soon.it_value.tv_sec = 100;
    ASSERT_EQ(::timerfd_settime(fd, 0, &soon, nullptr), 0);
    ASSERT_TRUE(ArmClockSetWatch(fd));
    EXPECT_GT(remaining(), 365 * kDay);
    ::close(fd);
}

} // namespace
} // namespace pagebell
