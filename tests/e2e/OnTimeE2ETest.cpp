#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

constexpr double kSecond = 1.0 / 86400;

class OnTime : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }
    void SaveEntry(std::int32_t kind, double nextTime) {
        TUrlList list(clock);
        TUrl* url = list.AddKey("reminder");
        url->Url = "https://example.com/reminder";
        url->Kind = kind;
        url->IntervalType = 2; // minutes
        url->Interval = 1;
        url->SetActive(1);
        url->SetNextTime(nextTime);
        list.SaveUrlFile(desktop.UrlDat());
    }

    SystemClock clock;
    DesktopSession desktop;
    FakeBrowser browser{desktop};
};

// Not at the next minute's tick: within about a second of its time.
TEST_F(OnTime, EntryDueTwentySecondsAfterStartOpensOnTime) {
    const double due = clock.Now() + 20 * kSecond;
    SaveEntry(0, due);
    QProcess& program = desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 40s))
        << "the entry did not open";
    const double late = (clock.Now() - due) / kSecond;
    std::printf("opened %.2f s after its time\n", late);
    EXPECT_GT(late, -0.6);
    EXPECT_LT(late, 2.0);
    ASSERT_TRUE(Terminate(program));
}

// A clock ten times as fast (timers included) lets three minutes pass in eighteen seconds.
TEST_F(OnTime, OneMinuteEntryOpensInEachOfThreeMinutes) {
    const double started = clock.Now();
    SaveEntry(1, started + 30 * kSecond);
    ASSERT_TRUE(desktop.UseFakeClock("+0 x10", true)) << "libfaketime is not installed";
    QProcess& program = desktop.StartProgram();
    // Due at 0:30, 1:30 and 2:30 of the program's time, each counted from the firing before.
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return browser.Calls().size() >= 3; }, 30s))
        << "opened " << browser.Calls().size() << " times";
    // After the third firing url.dat says 3:30. Checked once a minute only, the entry would
    // have opened at the ticks after 0:30, then every other minute, and say 4:05 or later.
    double next = 0;
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] {
            TUrlList saved(clock);
            try {
                saved.LoadUrlFile(desktop.UrlDat());
            } catch (const std::exception&) {
                return false;
            }
            next = saved.Count() == 1 ? (saved.UrlAt(0)->GetNextTime() - started) / kSecond : 0;
            return next > 200;
        },
        10s));
    std::printf("after three firings the entry is next due %.1f s after the start\n", next);
    EXPECT_LT(next, 220);
    ASSERT_TRUE(Terminate(program));
}

// Today's weekday at the minute after next: it opens once, at its time, and url.dat then says
// the same time a week on.
TEST_F(OnTime, WeeklyEntryOpensOnItsDayAndComesBackAWeekLater) {
    const DateTimeFields now = DecodeDateTime(clock.Now());
    const double due =
        *TryEncodeDateTime(now.year, now.month, now.day, now.hour, now.minute) + 2 * kOneMinute;
    const DateTimeFields at = DecodeDateTime(due);
    {
        TUrlList list(clock);
        TUrl* url = list.AddKey("weekly");
        url->Url = "https://example.com/weekly";
        url->Kind = 2;
        url->MaiType = 3;
        url->MaiDay = 1 << DayOfWeek(due);
        url->MaiHour = at.hour;
        url->MaiMin = at.minute;
        url->SetActive(1);
        url->UpdateNextTime();
        ASSERT_DOUBLE_EQ(url->GetNextTime(), due);
        list.SaveUrlFile(desktop.UrlDat());
    }
    ASSERT_TRUE(desktop.UseFakeClock("+0 x10", true)) << "libfaketime is not installed";
    QProcess& program = desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 30s))
        << "the weekly entry did not open";
    // A later pass finds nothing due, and still the one opening.
    const qsizetype idleAtFiring = desktop.ProgramLog(program).count("tick: 0 due");
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return desktop.ProgramLog(program).count("tick: 0 due") > idleAtFiring; }, 30s));
    EXPECT_EQ(browser.Calls().size(), 1u);
    ASSERT_TRUE(Terminate(program));

    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.UrlAt(0)->Active(), 1);
    EXPECT_NEAR(saved.UrlAt(0)->GetNextTime(), due + 7, 1.0 / 86400000);
}

} // namespace
} // namespace pagebell::e2e
