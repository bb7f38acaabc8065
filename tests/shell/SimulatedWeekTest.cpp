// A week of the resident program on a clock that follows a time zone with daylight saving:
// over five hundred entries of every kind and rule, ticks that come early or late, and after
// each tick the set of opened entries and the saved url.dat are held against a model of the
// schedule rules written here from their description, not from the program's code.
#include "fakes/FakeDialogs.h"
#include "fakes/FakeServices.h"
#include "fakes/TempFolder.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/Application.h"
#include "shell/Top.h"
#include "shell/ZoneClock.h"
#include "store/Clock.h"
#include "store/Url.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace pagebell::test {
namespace {

// Standard time 8 hours behind UTC; clocks go forward at 02:00 on the second Sunday of March
// and back at 02:00 on the third, so one week holds a lost hour and a repeated one.
constexpr const char* kZone = "XST8XDT,M3.2.0/2,M3.3.0/2";
// 2027-03-14 00:00 local standard time, the Sunday the clocks go forward.
constexpr std::time_t kWeekStartUtc = 1805011200;
constexpr double kWeekSeconds = 7 * 86400.0 + 4 * 3600.0; // past the repeated hour

// Date-times that round to the same millisecond name the same moment.
bool Later(double a, double b) {
    return a - b > 0.5 / 86400000;
}

// The month-day fitting of monthly rules: February caps at 29 in years divisible by four
// and 28 otherwise, the 31st of a 30-day month becomes the 30th, month 13 is next January.
void FitDay(long long& year, int& month, int& day) {
    if (month == 2 && day > 28) {
        day = year % 4 == 0 ? 29 : 28;
    } else if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31) {
        day = 30;
    } else if (month == 13) {
        ++year;
        month = 1;
    }
}

// ---- The model ------------------------------------------------------------------------

struct ModelEntry {
    std::string key;
    int kind = -1;
    double given = 0;
    int unit = -1, count = 0;
    int period = -1, day = 0, hour = 0, minute = 0;
    bool active = false;
    double next = 0;
};

// 1899-12-30, day 0, was a Saturday; the weekdays count from Sunday, 0.
int Weekday(long long day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// Weekly: `day` holds the chosen weekdays, bit 0 Sunday to bit 6 Saturday; the next time is
// the first of them at the time of day that is later than now, today's included.
double Weekly(const ModelEntry& e, double now) {
    if (e.day < 1 || e.day > 127) {
        return 0;
    }
    const Fields f = SplitDays(now);
    const long long today =
        DaysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day)) -
        kEpochDays;
    for (long long date = today; date <= today + 7; ++date) {
        if ((e.day >> Weekday(date) & 1) == 0) {
            continue;
        }
        const Fields d = SplitDays(static_cast<double>(date));
        const double candidate = Compose(d.year, d.month, d.day, e.hour, e.minute);
        if (candidate == 0 || Later(candidate, now)) {
            return candidate;
        }
    }
    return 0;
}

double Periodic(const ModelEntry& e, double now) {
    if (e.period == 3) {
        return Weekly(e, now);
    }
    const Fields f = SplitDays(now);
    long long year = f.year;
    int month = f.month;
    int day = f.day;
    double candidate = 0;
    switch (e.period) {
    case 0:
        day = e.day;
        FitDay(year, month, day);
        candidate = Compose(year, month, day, e.hour, e.minute);
        break;
    case 1:
        candidate = Compose(year, month, day, e.hour, e.minute);
        break;
    case 2:
        candidate = Compose(year, month, day, f.hour, e.minute);
        break;
    default:
        return 0;
    }
    if (candidate == 0 || Later(candidate, now)) {
        return candidate;
    }
    switch (e.period) {
    case 0:
        month += 1;
        day = e.day;
        FitDay(year, month, day);
        return Compose(year, month, day, e.hour, e.minute);
    case 1:
        return candidate + 1;
    default:
        return candidate + 0.041666666666666664;
    }
}

double NextAfter(const ModelEntry& e, double now) {
    static const double kUnit[] = {1.0, 1.0 / 24, 1.0 / 1440};
    switch (e.kind) {
    case 0:
        return e.given;
    case 1:
        return e.unit >= 0 && e.unit <= 2 ? now + e.count * kUnit[e.unit] : 0;
    case 2:
        return Periodic(e, now);
    default:
        return 0;
    }
}

void Arm(ModelEntry& e, double now) {
    e.next = NextAfter(e, now);
    e.active = e.next != 0;
}

// An entry that fired counts on from the later of the moment it fired and its due time, so a
// pass a moment early cannot arm it for the same time again.
void Rearm(ModelEntry& e, double now) {
    const double from = std::max(now, e.next);
    e.next = NextAfter(e, from);
    e.active = e.next != 0 && Later(e.next, from);
}

// Ticks may come up to half a second before the due time and still count.
bool Due(const ModelEntry& e, double now) {
    return e.active && e.next < now + 0.5 / 86400;
}

// ---- The week -------------------------------------------------------------------------

std::vector<ModelEntry> MakeEntries(double start) {
    std::mt19937 random(20270314);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<ModelEntry> entries;
    const auto add = [&](ModelEntry e) {
        char key[16];
        std::snprintf(key, sizeof key, "e%04zu", entries.size());
        e.key = key;
        entries.push_back(e);
    };
    const double sunday = std::floor(start);
    // Given times: anywhere in the week, in the lost and the repeated hour, and in the past.
    for (int i = 0; i < 75; ++i) {
        ModelEntry e;
        e.kind = 0;
        e.given = sunday + pick(-1440, 8 * 1440) / 1440.0;
        if (i < 10) {
            e.given = sunday + (120 + pick(0, 59)) / 1440.0; // 02:xx on the first day
        } else if (i < 20) {
            e.given = sunday + 7 + (60 + pick(0, 59)) / 1440.0; // 01:xx a week later
        }
        add(e);
    }
    for (int i = 0; i < 175; ++i) {
        ModelEntry e;
        e.kind = 1;
        e.unit = i < 25 ? 0 : i < 75 ? 1 : 2;
        e.count = e.unit == 0 ? pick(1, 3) : e.unit == 1 ? pick(1, 30) : pick(1, 300);
        add(e);
    }
    for (int i = 0; i < 200; ++i) {
        ModelEntry e;
        e.kind = 2;
        e.period = i < 50 ? 0 : i < 125 ? 1 : 2;
        e.day = i < 50 ? (i < 10 ? pick(28, 31) : i < 15 ? 0 : pick(13, 22)) : pick(1, 31);
        e.hour = i < 125 && i % 5 == 0 ? pick(1, 2) : pick(0, 23); // some in the odd hours
        e.minute = pick(0, 59);
        add(e);
    }
    for (int i = 0; i < 50; ++i) {
        ModelEntry e; // no schedule that can give a time: never due
        e.kind = i < 25 ? -1 : i < 38 ? 1 : 2;
        e.count = 5;
        add(e);
    }
    // Weekly: on Mondays and Thursdays, on weekdays, on the two Sundays in the lost and the
    // repeated hour, and on chosen days at random; then masks that choose no weekday.
    constexpr int kMon = 1 << 1, kThu = 1 << 4, kWeekdays = 0x3E, kSun = 1 << 0;
    const int fixedRules[][3] = {
        {kMon | kThu, 9, 0}, {kWeekdays, 17, 30}, {kSun, 2, 30}, {kSun, 1, 30}, {0x7F, 1, 15}};
    for (int i = 0; i < 30; ++i) {
        ModelEntry e;
        e.kind = 2;
        e.period = 3;
        if (i < 5) {
            e.day = fixedRules[i][0];
            e.hour = fixedRules[i][1];
            e.minute = fixedRules[i][2];
        } else if (i < 27) {
            e.day = pick(1, 127);
            e.hour = i % 4 == 0 ? pick(1, 2) : pick(0, 23);
            e.minute = pick(0, 59);
        } else {
            e.day = i == 27 ? 0 : i == 28 ? 128 : -1;
            e.hour = 9;
        }
        add(e);
    }
    return entries;
}

class SimulatedWeek : public testing::Test {
protected:
    void TearDown() override { app.reset(); }

    // What the program opened or listed in the last tick, then the popup is emptied as a
    // user would.
    std::multiset<std::string> TakeOpened() {
        std::multiset<std::string> keys;
        for (std::size_t i = launchesSeen; i < launcher.launches.size(); ++i) {
            const std::string& url = launcher.launches[i].url;
            keys.insert(url.substr(url.rfind('/') + 1));
        }
        launchesSeen = launcher.launches.size();
        QListWidget* list = app->Context().frmPopup->lbUrlList;
        for (int row = 0; row < list->count(); ++row) {
            keys.insert(list->item(row)->text().toStdString());
        }
        list->clear();
        return keys;
    }

    ZoneSetTo zone{kZone}; // first in, last out: the program ends before the zone is put back
    TempFolder folder{TempFolder::InMemoryOrTemporary()};
    ZoneClock clock{static_cast<double>(kWeekStartUtc)};
    FakeDialogs dialogs;
    RecordingLauncher launcher;
    FakePump pump;
    FakePaths paths{folder.Path()};
    FakeTray tray;
    FakeAssociations associations;
    std::unique_ptr<Application> app;
    std::size_t launchesSeen = 0;
};

TEST_F(SimulatedWeek, EveryDueTimeOpensOnceInOrderAndUrlDatFollowsTheRules) {
    ASSERT_EQ(SplitDays(LocalDays(static_cast<double>(kWeekStartUtc))).hour, 0)
        << "the zone's rules were not taken";
    app = std::make_unique<Application>(
        Services{clock, dialogs, launcher, pump, paths, tray, associations});
    app->CreateForms(Controls::Now);
    TfrmTop& top = *app->Top();
    top.BrowserPath = "\"/usr/bin/web\"";

    // The entries are stored a little after midnight, as the editor would arm them.
    clock.utc += 17.25;
    std::vector<ModelEntry> model = MakeEntries(clock.Now());
    for (ModelEntry& e : model) {
        TUrl* url = top.UrlList->AddKey(e.key);
        url->Url = "http://example.com/" + e.key;
        url->Kind = e.kind;
        url->SiteiTime = e.given;
        url->IntervalType = e.unit;
        url->Interval = e.count;
        url->MaiType = e.period;
        url->MaiDay = e.day;
        url->MaiHour = e.hour;
        url->MaiMin = e.minute;
        url->SetActive(1);
        url->UpdateNextTime();
        Arm(e, clock.Now());
    }
    ASSERT_TRUE(top.SaveUrls());

    const auto checkUrlDat = [&](const char* when) {
        TUrlList saved(clock);
        saved.LoadUrlFile(paths.DataFolder() / "url.dat");
        ASSERT_EQ(saved.Count(), static_cast<int>(model.size()));
        for (int i = 0; i < saved.Count(); ++i) {
            const TUrl& got = *saved.UrlAt(i);
            const ModelEntry& want = model[static_cast<std::size_t>(i)];
            ASSERT_EQ(got.KeyName, want.key) << when;
            ASSERT_EQ(got.Active() != 0, want.active) << want.key << " " << when;
            ASSERT_NEAR(got.GetNextTime(), want.next, 0.001 / 86400) << want.key << " " << when;
        }
    };
    checkUrlDat("when stored");

    // The minute ticks come at random sub-second phases, a third of them in the half second
    // before a whole minute, where most times fall; the wake-up comes a little after the time
    // it was armed for. The program's own timers are stopped: this loop is the clock.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anywhere(-2.0, 2.0);
    std::uniform_real_distribution<double> justBefore(-0.5, 0.0);
    std::uniform_real_distribution<double> late(0.0, 0.03);
    std::bernoulli_distribution beforeAMinute(1.0 / 3);
    const double start = clock.utc;
    const auto wakeAt = [&] {
        return top.WakeTimer->isActive()
                   ? clock.utc + top.WakeTimer->interval() / 1000.0 + late(random)
                   : INFINITY;
    };
    top.Timer1->stop();
    double nextWake = wakeAt();
    top.WakeTimer->stop();
    double planned = start + 5;
    int ticks = 0;
    int ticksThatFired = 0;
    std::size_t opened = 0;
    std::map<std::string, int> firingsByKey;
    std::map<std::string, std::set<long long>> dueTimesOpened; // in milliseconds
    while (true) {
        const double minute = std::floor(planned / 60) * 60; // whole minutes of UTC and local
        const double tickAt =
            beforeAMinute(random) ? minute + justBefore(random) : planned + anywhere(random);
        const bool wake = nextWake < tickAt;
        const double at = wake ? nextWake : tickAt;
        if (at >= start + kWeekSeconds) {
            break;
        }
        clock.utc = std::max(clock.utc, at);
        const double now = clock.Now();
        std::multiset<std::string> expected;
        for (ModelEntry& e : model) {
            if (Due(e, now)) {
                expected.insert(e.key);
                ++firingsByKey[e.key];
                ASSERT_TRUE(dueTimesOpened[e.key].insert(std::llround(e.next * 86400000.0)).second)
                    << e.key << ": the due time " << e.next << " opened twice";
                if (e.kind == 0) {
                    e.active = false;
                } else {
                    Rearm(e, now);
                }
            }
        }
        if (wake) {
            top.WakeTimerTimeout();
        } else {
            top.Timer1Timer();
            planned += 60;
        }
        nextWake = wakeAt();
        top.WakeTimer->stop();
        ++ticks;
        const std::multiset<std::string> got = TakeOpened();
        ASSERT_EQ(got, expected) << (wake ? "wake-up " : "tick ") << ticks << " at local day "
                                 << now;
        if (!expected.empty()) {
            ++ticksThatFired;
            opened += expected.size();
            checkUrlDat("after a pass that opened entries");
            if (HasFatalFailure()) {
                return;
            }
        }
    }

    std::printf("%d passes, %d of them opened entries, %zu openings in all\n", ticks,
                ticksThatFired, opened);
    // The week had real work in it: every kind fired, the odd hours included.
    EXPECT_GT(ticksThatFired, 5000);
    EXPECT_GT(opened, 20000u);
    EXPECT_TRUE(dialogs.shown.empty());
    const double sunday = std::floor(LocalDays(static_cast<double>(kWeekStartUtc)));
    const double storedAt = LocalDays(start);
    const double endedAt = LocalDays(start + kWeekSeconds);
    // The chosen weekdays' times between the store and the end, each once; the one in the
    // lost hour too.
    const auto weeklyTimes = [&](const ModelEntry& e) {
        int times = 0;
        for (int date = 0; date <= 7; ++date) {
            const double at = sunday + date + (e.hour * 60 + e.minute) / 1440.0;
            times += (e.day >> Weekday(static_cast<long long>(sunday) + date) & 1) != 0 &&
                     at > storedAt && at < endedAt;
        }
        return times;
    };
    for (const ModelEntry& e : model) {
        const int fired = firingsByKey.count(e.key) ? firingsByKey.at(e.key) : 0;
        if (e.kind == 0) {
            // The run ends at 04:00 on the second Sunday.
            EXPECT_EQ(fired, e.given < sunday + 7 + 3.0 / 24 ? 1 : 0)
                << e.key << ": a given time opens once";
        } else if (e.kind == 2 && e.period == 1) {
            EXPECT_EQ(fired, e.hour < 4 ? 8 : 7) << e.key << ": a daily time opens once a day";
        } else if (e.kind == 2 && e.period == 2) {
            EXPECT_GE(fired, 7 * 24) << e.key << ": an hourly time opens once an hour";
        } else if (e.kind == 2 && e.period == 3) {
            EXPECT_EQ(fired, e.day >= 1 && e.day <= 127 ? weeklyTimes(e) : 0)
                << e.key << ": a weekly time opens once on each chosen day";
        } else if (e.kind == -1 || (e.unit == -1 && e.period == -1)) {
            EXPECT_EQ(fired, 0) << e.key << ": no schedule, never opened";
        }
    }
}

} // namespace
} // namespace pagebell::test
