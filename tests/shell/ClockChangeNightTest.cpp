// The nights daylight saving begins and ends, in real zones: a daily and a weekly entry set
// for the hour the clocks skip or repeat, run through the resident form's ticks and wake-ups
// on a clock that follows the zone. A skipped time opens as the clocks jump past it, a
// repeated one the first time round only, and both are armed for their next day.
#include "fakes/FakeDialogs.h"
#include "fakes/FakeServices.h"
#include "fakes/TempFolder.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/Application.h"
#include "shell/Top.h"
#include "shell/ZoneClock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pagebell::test {
namespace {

struct Night {
    const char* name;
    const char* zone;
    int year, month, day; // a Sunday
    int hour, minute;     // the time of day of both entries
    const char* opensUtc; // the minute both open in, "YYYY-MM-DD HH:MM" UTC
    const char* dailyNext;
    const char* weeklyNext; // the entry opens on Sundays and Wednesdays
};

void PrintTo(const Night& night, std::ostream* os) {
    *os << night.name;
}

// Seconds since 1970-01-01 00:00 UTC.
double UtcOf(const char* text) {
    int y = 0, m = 0, d = 0, h = 0, n = 0;
    if (std::sscanf(text, "%d-%d-%d %d:%d", &y, &m, &d, &h, &n) != 5) {
        throw std::invalid_argument(text);
    }
    return (Compose(y, m, d, h, n) - Compose(1970, 1, 1, 0, 0)) * 86400.0;
}

constexpr int kSundayAndWednesday = 1 << 0 | 1 << 3;
constexpr double kRunSeconds = 6 * 3600.0;

class ClockChangeNight : public testing::TestWithParam<Night> {
protected:
    void TearDown() override { app.reset(); }

    TUrl* Entry(const char* key, std::int32_t maiType, std::int32_t maiDay) {
        const Night& night = GetParam();
        TUrl* url = app->Top()->UrlList->AddKey(key);
        url->Url = std::string("http://example.com/") + key;
        url->Kind = 2;
        url->MaiType = maiType;
        url->MaiDay = maiDay;
        url->MaiHour = night.hour;
        url->MaiMin = night.minute;
        url->SetActive(1);
        url->UpdateNextTime();
        return url;
    }

    // The program's passes for `seconds` of real time: a tick a quarter second after each
    // whole minute, and the wake-up when it comes first, as the program's own timers would.
    // Each key opened or listed is noted with the instant of the pass.
    void RunFor(double seconds) {
        TfrmTop& top = *app->Top();
        const auto wakeAt = [&] {
            return top.WakeTimer->isActive() ? clock.utc + top.WakeTimer->interval() / 1000.0
                                             : INFINITY;
        };
        top.Timer1->stop();
        double nextWake = wakeAt();
        top.WakeTimer->stop();
        const double end = clock.utc + seconds;
        double nextTick = std::floor(clock.utc / 60) * 60 + 60.25;
        while (true) {
            const bool wake = nextWake < nextTick;
            const double at = wake ? nextWake : nextTick;
            if (at >= end) {
                return;
            }
            clock.utc = std::max(clock.utc, at);
            if (wake) {
                top.WakeTimerTimeout();
            } else {
                top.Timer1Timer();
                nextTick += 60;
            }
            nextWake = wakeAt();
            top.WakeTimer->stop();
            NoteOpened();
        }
    }

    void NoteOpened() {
        for (std::size_t i = launchesSeen; i < launcher.launches.size(); ++i) {
            const std::string& url = launcher.launches[i].url;
            openedAt[url.substr(url.rfind('/') + 1)].push_back(clock.utc);
        }
        launchesSeen = launcher.launches.size();
        QListWidget* list = app->Context().frmPopup->lbUrlList;
        for (int row = 0; row < list->count(); ++row) {
            openedAt[list->item(row)->text().toStdString()].push_back(clock.utc);
        }
        list->clear();
    }

    ZoneSetTo zone{GetParam().zone}; // first in, last out: the program ends before it
    ZoneClock clock{UtcSeconds(
        Compose(GetParam().year, GetParam().month, GetParam().day, 0, 0))}; // local midnight
    TempFolder folder{TempFolder::InMemoryOrTemporary()};
    FakeDialogs dialogs;
    RecordingLauncher launcher;
    FakePump pump;
    FakePaths paths{folder.Path()};
    FakeTray tray;
    FakeAssociations associations;
    std::unique_ptr<Application> app;
    std::size_t launchesSeen = 0;
    std::map<std::string, std::vector<double>> openedAt; // UTC seconds
};

TEST_P(ClockChangeNight, EachEntryOpensOnceAndIsArmedForItsNextDay) {
    const Night& night = GetParam();
    ASSERT_NE(LocalDays(clock.utc), clock.utc / 86400.0 + Compose(1970, 1, 1, 0, 0))
        << "the zone's rules were not taken";
    app = std::make_unique<Application>(
        Services{clock, dialogs, launcher, pump, paths, tray, associations});
    app->CreateForms(Controls::Now);
    app->Top()->BrowserPath = "\"/usr/bin/web\"";

    const double tonight = Compose(night.year, night.month, night.day, night.hour, night.minute);
    for (const TUrl* url : {Entry("daily", 1, 0), Entry("weekly", 3, kSundayAndWednesday)}) {
        EXPECT_EQ(FormatDateTime(url->GetNextTime()), FormatDateTime(tonight)) << url->KeyName;
    }
    ASSERT_TRUE(app->Top()->SaveUrls());
    RunFor(kRunSeconds);

    const double opens = UtcOf(night.opensUtc);
    for (const char* key : {"daily", "weekly"}) {
        SCOPED_TRACE(key);
        const std::vector<double>& times = openedAt[key];
        ASSERT_EQ(times.size(), 1u) << "opened " << times.size() << " times";
        EXPECT_GE(times[0], opens);
        EXPECT_LT(times[0], opens + 60);
    }
    EXPECT_EQ(openedAt.size(), 2u);

    TUrlList saved(clock);
    saved.LoadUrlFile(paths.DataFolder() / "url.dat");
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(FormatDateTime(saved.GetUrl("daily")->GetNextTime()), night.dailyNext);
    EXPECT_EQ(FormatDateTime(saved.GetUrl("weekly")->GetNextTime()), night.weeklyNext);
    EXPECT_EQ(saved.GetUrl("daily")->Active(), 1);
    EXPECT_EQ(saved.GetUrl("weekly")->Active(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ClockChangeNight,
    testing::Values(
        // Forward at 02:00 CET to 03:00 CEST (01:00 UTC): 02:30 opens as the clocks jump.
        Night{"BerlinSkipsAnHour", "Europe/Berlin", 2027, 3, 28, 2, 30, "2027-03-28 01:00",
              "2027/03/29 02:30:00", "2027/03/31 02:30:00"},
        // Back at 03:00 CEST to 02:00 CET (01:00 UTC): 02:30 CEST opens, 02:30 CET does not.
        Night{"BerlinRepeatsAnHour", "Europe/Berlin", 2027, 10, 31, 2, 30, "2027-10-31 00:30",
              "2027/11/01 02:30:00", "2027/11/03 02:30:00"},
        // Forward at 02:00 EST to 03:00 EDT (07:00 UTC).
        Night{"NewYorkSkipsAnHour", "America/New_York", 2027, 3, 14, 2, 30, "2027-03-14 07:00",
              "2027/03/15 02:30:00", "2027/03/17 02:30:00"},
        // Back at 02:00 EDT to 01:00 EST (06:00 UTC): 01:30 EDT opens, 01:30 EST does not.
        Night{"NewYorkRepeatsAnHour", "America/New_York", 2027, 11, 7, 1, 30, "2027-11-07 05:30",
              "2027/11/08 01:30:00", "2027/11/10 01:30:00"}),
    [](const testing::TestParamInfo<Night>& row) { return row.param.name; });

} // namespace
} // namespace pagebell::test
