// Entries open when they are due: the wake-up at the earliest due time, ticks that come a
// little early or late, and a wall clock that jumps.
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/AppFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace pagebell::test {
namespace {

using testing::ElementsAre;

constexpr double kSecond = 1.0 / 86400;
constexpr double kMinute = 60 * kSecond;
constexpr double kHour = 60 * kMinute;

class OnTime : public testing::Test, public AppFixture {
protected:
    void SetUp() override {
        Start();
        Top().BrowserPath = "\"/usr/bin/web\"";
        start = clock.Now();
        Top().Timer1Timer(); // the first tick, after which the program runs on minute ticks
    }
    void TearDown() override { Stop(); }

    TUrl* Entry(const std::string& key, std::int32_t kind, double nextTime) {
        TUrl* url = Top().UrlList->AddKey(key);
        url->Url = "http://example.com/" + key;
        url->Kind = kind;
        url->IntervalType = 2; // minutes
        url->Interval = 1;
        url->MaiType = 1; // daily
        url->MaiHour = 9;
        url->MaiMin = 0;
        url->SetActive(1);
        url->SetNextTime(nextTime);
        return url;
    }

    // Milliseconds to the wake-up as armed; -1 when none is.
    int WakeInMs() const {
        return app->Top()->WakeTimer->isActive() ? app->Top()->WakeTimer->interval() : -1;
    }

    double start = 0;
};

TEST_F(OnTime, WakeUpIsArmedForTheEarliestDueTimeOfTheArmedEntries) {
    EXPECT_EQ(WakeInMs(), -1); // nothing armed
    Entry("later", 0, start + 10 * kMinute);
    Entry("sooner", 0, start + 3 * kMinute);
    Entry("inactive", 0, start + kMinute)->SetActive(0);
    Top().Timer1Timer();
    EXPECT_EQ(WakeInMs(), 3 * 60000 + TfrmTop::kWakeMarginMs);

    // Storing an entry saves the list, which arms the wake-up anew.
    Entry("soonest", 0, start + 20 * kSecond);
    ASSERT_TRUE(Top().SaveUrls());
    EXPECT_EQ(WakeInMs(), 20000 + TfrmTop::kWakeMarginMs);

    clock.Advance(20 * kSecond + 10.0 / 86400000);
    Top().WakeTimerTimeout();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].url, "http://example.com/soonest");
    EXPECT_EQ(WakeInMs(), 160000); // "sooner" is next, 2 min 40 s away
}

// The wake-up is a real timer: nothing but its own firing opens the entry here, long before
// the next minute tick.
TEST_F(OnTime, WakeUpFiresOnItsOwnAtTheDueTime) {
    Entry("soon", 0, start + 0.2 * kSecond);
    ASSERT_TRUE(Top().SaveUrls());
    clock.Advance(0.2 * kSecond + 0.001 * kSecond);
    QElapsedTimer waited;
    waited.start();
    while (launcher.launches.empty() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_LT(waited.elapsed(), 10000);
}

// On the night the clocks go forward at 02:00, 03:30 comes one real hour after 01:30.
TEST_F(OnTime, WakeUpCountsRealTimeAcrossAClockChange) {
    const double night = StrToDateTime("2027/03/14 01:30:00").value();
    clock.Set(night);
    clock.SetClockChange(StrToDateTime("2027/03/14 02:00:00").value(), 3600);
    Entry("half past three", 0, StrToDateTime("2027/03/14 03:30:00").value());
    ASSERT_TRUE(Top().SaveUrls());
    EXPECT_EQ(WakeInMs(), 3600 * 1000 + TfrmTop::kWakeMarginMs);
}

// Ticks come up to 50 ms early or late; a 1-minute entry counts from each firing and must
// never skip a minute.
TEST_F(OnTime, OneMinuteIntervalFiresSixtyTimesInSixtyMinutes) {
    Entry("every minute", 1, start);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    double now = 0; // seconds since start
    double nextTick = 60 + jitter(random);
    double nextWake = -1;
    std::vector<double> firedAt;
    const auto run = [&](void (TfrmTop::*handler)()) {
        const std::size_t before = launcher.launches.size();
        (Top().*handler)();
        if (launcher.launches.size() > before) {
            firedAt.push_back(now);
        }
        nextWake = WakeInMs() < 0 ? -1 : now + WakeInMs() / 1000.0 + jitter(random);
    };
    run(&TfrmTop::Timer1Timer);
    while (true) {
        const bool wake = nextWake >= 0 && nextWake < nextTick;
        const double at = wake ? nextWake : nextTick;
        if (at >= 3599) { // the time due at 3600 s may come a moment early
            break;
        }
        clock.Advance((at - now) * kSecond);
        now = at;
        if (wake) {
            run(&TfrmTop::WakeTimerTimeout);
        } else {
            nextTick += 60 + jitter(random);
            run(&TfrmTop::Timer1Timer);
        }
    }
    ASSERT_EQ(firedAt.size(), 60u);
    for (std::size_t i = 1; i < firedAt.size(); ++i) {
        EXPECT_NEAR(firedAt[i] - firedAt[i - 1], 60.0, 0.6) << "firing " << i;
    }
}

TEST_F(OnTime, EntriesDueWithinTheSameMomentGoToThePopupTogether) {
    Entry("first", 0, start + 10 * kSecond);
    Entry("second", 0, start + 10.3 * kSecond);
    Top().Timer1Timer();
    EXPECT_EQ(WakeInMs(), 10000 + TfrmTop::kWakeMarginMs);
    clock.Advance(10.01 * kSecond);
    Top().WakeTimerTimeout();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_THAT(PopupKeys(), ElementsAre("second", "first"));
}

// Three hours pass at once (the machine slept, or its clock was set forward): every entry
// that fell due meanwhile fires once, not once per missed interval.
TEST_F(OnTime, JumpForwardFiresEachMissedEntryOnce) {
    Entry("every minute", 1, start + kMinute);
    Entry("daily at nine", 2, start + kHour); // the fixture's clock stands at 09:00
    Entry("once", 0, start + 2 * kHour);
    clock.Set(start + 3 * kHour);
    Top().CheckAtOnce();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_THAT(PopupKeys(), ElementsAre("once", "daily at nine", "every minute"));
    EXPECT_NEAR(Top().UrlList->GetUrl("every minute")->GetNextTime(), start + 3 * kHour + kMinute,
                1e-9);
    Top().CheckAtOnce();
    Top().Timer1Timer();
    EXPECT_EQ(PopupKeys().size(), 3u);
}

TEST_F(OnTime, JumpBackwardFiresNothingTwice) {
    Entry("once", 0, start + 30 * kSecond);
    Entry("other", 0, start + 40 * kSecond);
    clock.Advance(kMinute);
    Top().Timer1Timer();
    ASSERT_EQ(PopupKeys().size(), 2u);

    clock.Set(start - kHour); // the clock is put back an hour
    for (int minute = 0; minute < 90; ++minute) {
        Top().Timer1Timer();
        if (WakeInMs() >= 0 && WakeInMs() < 60000) {
            Top().WakeTimerTimeout();
        }
        clock.Advance(kMinute);
    }
    EXPECT_EQ(PopupKeys().size(), 2u);
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_EQ(Top().UrlList->GetUrl("once")->Active(), 0);
    EXPECT_EQ(Top().UrlList->GetUrl("other")->Active(), 0);
}

// The clock runs two days ahead, entries fire there, and it is set right again. What fired
// "in the future" is armed again from the present: the daily entry opens tomorrow, not in three
// days, and the two-minute entry in two minutes, not after the two days. A change of time zone
// moves the wall clock alone and re-arms nothing: on the night daylight saving ends, the hour
// that comes twice must not open a daily page twice.
TEST_F(OnTime, ClockSetBackArmsRepeatingEntriesFromThePresent) {
    struct Case {
        bool zoneChange;
        double daily;       // the daily entry's next time after the change, from `start`
        double twoMinutely; // the same for the two-minute entry
    };
    for (const Case c : {Case{false, 1, 1 * kHour + 2 * kMinute},
                         Case{true, 3, 2 + 30 * kSecond + 2 * kMinute}}) {
        SCOPED_TRACE(c.zoneChange ? "zone change" : "clock set back");
        Top().UrlList->FreeUrls();
        clock.Set(start);
        Top().Timer1Timer();
        TUrl* daily = Entry("daily at nine", 2, start + 1); // the fixture's clock stands at 09:00
        TUrl* often = Entry("every two minutes", 1, start + 2 * kMinute);
        often->Interval = 2;
        TUrl* once = Entry("once", 0, start + 1.5);

        clock.Set(start + 2 + 30 * kSecond); // two days ahead
        Top().CheckAtOnce();
        ASSERT_NEAR(daily->GetNextTime(), start + 3, kSecond);
        ASSERT_NEAR(often->GetNextTime(), start + 2 + 30 * kSecond + 2 * kMinute, kSecond);
        ASSERT_EQ(once->Active(), 0);

        if (c.zoneChange) {
            clock.ShiftZone(start + kHour);
        } else {
            clock.Set(start + kHour);
        }
        Top().CheckAtOnce();
        EXPECT_NEAR(daily->GetNextTime(), start + c.daily, kSecond);
        EXPECT_NEAR(often->GetNextTime(), start + c.twoMinutely, kSecond);
        EXPECT_EQ(once->Active(), 0);
        TUrlList saved(clock);
        saved.LoadUrlFile(UrlDat());
        EXPECT_NEAR(saved.GetUrl("daily at nine")->GetNextTime(), start + c.daily, kSecond);
    }
}

} // namespace
} // namespace pagebell::test
