#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <ctime>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

// One start of the program at a given instant (UTC) with what it must do there.
struct Visit {
    const char* utc;           // "YYYY-MM-DD HH:MM:SS"
    bool fires;                // the daily entry is opened in this run
    const char* nextTimeAfter; // the entry's next due time (local wall clock) after the run
};

struct Zone {
    const char* name;
    const char* tz;
    int hour; // the daily entry's time of day
    int minute;
    const char* firstDue; // its next due time before the first visit
    std::vector<Visit> visits;
};

void PrintTo(const Zone& zone, std::ostream* os) {
    *os << zone.name;
}

std::time_t UtcSeconds(const char* text) {
    std::tm fields{};
    strptime(text, "%Y-%m-%d %H:%M:%S", &fields);
    return timegm(&fields);
}

class DaylightSaving : public testing::TestWithParam<Zone> {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    // Runs the program with its clock set to `utc` and waits past its first dispatcher tick.
    void RunAt(const Visit& visit, std::size_t callsBefore) {
        const long long offset = static_cast<long long>(UtcSeconds(visit.utc)) -
                                 static_cast<long long>(std::time(nullptr));
        ASSERT_TRUE(
            desktop.UseFakeClock(QString("%1%2").arg(offset >= 0 ? "+" : "").arg(offset), false))
            << "libfaketime is not installed";
        desktop.SetEnv("FAKETIME_NO_CACHE", "1");
        desktop.SetEnv("TZ", GetParam().tz);
        QProcess& program = desktop.StartProgram();
        if (visit.fires) {
            ASSERT_TRUE(DesktopSession::WaitUntil(
                [&] { return browser.Calls().size() > callsBefore; }, 20s))
                << "nothing opened at " << visit.utc;
        } else {
            // Nothing may fire: first make sure that a tick has looked at the entry.
            ASSERT_TRUE(desktop.WaitForLog(program, "tick:", 20s)) << "no tick at " << visit.utc;
            EXPECT_EQ(browser.Calls().size(), callsBefore) << "opened at " << visit.utc;
        }
        ASSERT_TRUE(Terminate(program));
    }

    SystemClock clock;
    DesktopSession desktop;
    FakeBrowser browser{desktop};
};

TEST_P(DaylightSaving, DailyEntryFiresOncePerDayAcrossTheChange) {
    const Zone& zone = GetParam();
    {
        TUrlList list(clock);
        TUrl* daily = list.AddKey("daily");
        daily->Url = "https://example.com/daily";
        daily->Kind = 2;
        daily->MaiType = 1;
        daily->MaiHour = zone.hour;
        daily->MaiMin = zone.minute;
        daily->SetActive(1);
        daily->SetNextTime(StrToDateTime(zone.firstDue).value());
        list.SaveUrlFile(desktop.UrlDat());
    }
    std::size_t fired = 0;
    for (const Visit& visit : zone.visits) {
        ASSERT_NO_FATAL_FAILURE(RunAt(visit, fired));
        fired += visit.fires ? 1 : 0;
        EXPECT_EQ(browser.Calls().size(), fired) << "after the visit at " << visit.utc << " UTC";
        TUrlList saved(clock);
        saved.LoadUrlFile(desktop.UrlDat());
        ASSERT_EQ(saved.Count(), 1);
        EXPECT_EQ(FormatDateTime(saved.UrlAt(0)->GetNextTime()), visit.nextTimeAfter)
            << "after the visit at " << visit.utc << " UTC";
        EXPECT_EQ(saved.UrlAt(0)->Active(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DaylightSaving,
    testing::Values(
        // Clocks go back at 03:00 CEST on 25 October 2026, so 02:00-03:00 happens twice; they
        // go forward at 02:00 CET on 28 March 2027, so 02:00-03:00 never happens.
        Zone{"Berlin",
             "Europe/Berlin",
             2,
             30,
             "2026/10/24 02:30:00",
             {{"2026-10-24 00:35:00", true, "2026/10/25 02:30:00"},  // 02:35 CEST
              {"2026-10-25 00:35:00", true, "2026/10/26 02:30:00"},  // 02:35 CEST
              {"2026-10-25 01:35:00", false, "2026/10/26 02:30:00"}, // 02:35 CET, again
              {"2026-10-26 01:35:00", true, "2026/10/27 02:30:00"},  // 02:35 CET
              {"2027-03-28 01:05:00", true, "2027/03/29 02:30:00"},  // 03:05 CEST, 02:30 skipped
              {"2027-03-28 09:00:00", false, "2027/03/29 02:30:00"}}},
        // New York goes back at 02:00 EDT on 1 November 2026 (01:00-02:00 twice).
        Zone{"NewYork",
             "America/New_York",
             1,
             30,
             "2026/10/31 01:30:00",
             {{"2026-10-31 05:35:00", true, "2026/11/01 01:30:00"},  // 01:35 EDT
              {"2026-11-01 05:35:00", true, "2026/11/02 01:30:00"},  // 01:35 EDT
              {"2026-11-01 06:35:00", false, "2026/11/02 01:30:00"}, // 01:35 EST, again
              {"2026-11-02 06:35:00", true, "2026/11/03 01:30:00"}}}),
    [](const testing::TestParamInfo<Zone>& row) { return std::string(row.param.name); });

} // namespace
} // namespace pagebell::e2e
