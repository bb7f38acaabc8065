// Writes the seed url.dat files that the store itself makes, into the folder given:
//   make_seeds fuzz/corpus/url_dat
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <cstdio>
#include <filesystem>

using namespace pagebell;

namespace {

// A fixed time, so the lists do not follow the system clock.
const FakeClock kClock(46082.5);

// Adds eight entries: one with Kind left as AddKey made it, one of kind 0, three of kind 1 and
// three of kind 2, one for each unit or period.
void AddEveryKind(TUrlList& list) {
    TUrl* none = list.AddKey("メモ");
    none->Url = "http://example.jp/";

    TUrl* given = list.AddKey("given");
    // The escapes put two raw non-ASCII bytes into the address, whatever encoding the source file
    // has.
    given->Url = "https://example.com/a?b=1&c=\x93\xFA";
    given->Kind = 0;
    given->SiteiTime = *TryEncodeDateTime(2026, 4, 1, 9, 30);
    given->DelFlag = 1;

    const char* units[] = {"days", "hours", "minutes"};
    for (std::int32_t unit = 0; unit < 3; ++unit) {
        TUrl* interval = list.AddKey(std::string("every ") + units[unit]);
        interval->Url = "http://example.org/" + std::to_string(unit);
        interval->Kind = 1;
        interval->IntervalType = unit;
        // Gives 3 days, 4 hours and 5 minutes, so each unit has its own number.
        interval->Interval = 3 + unit;
    }

    const char* periods[] = {"monthly", "daily", "hourly"};
    for (std::int32_t period = 0; period < 3; ++period) {
        TUrl* periodic = list.AddKey(periods[period]);
        periodic->Url = "http://example.net/" + std::string(periods[period]);
        periodic->Kind = 2;
        periodic->MaiType = period;
        // Day 31 is missing from the shorter months, and 23:59 is the last minute of a day.
        periodic->MaiDay = 31;
        periodic->MaiHour = 23;
        periodic->MaiMin = 59;
    }
    // Runs after all fields are filled in, since the next time is worked out from an entry's
    // schedule. Entries with a negative Kind are not armed.
    for (int i = 0; i < list.Count(); ++i) {
        TUrl* url = list.UrlAt(i);
        if (url->Kind >= 0) {
            url->SetActive(1);
            url->UpdateNextTime();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    // A list without entries gives the smallest file the store writes.
    TUrlList empty(kClock);
    empty.SaveUrlFile(folder / "empty.dat");

    TUrlList everyKind(kClock);
    AddEveryKind(everyKind);
    everyKind.SaveUrlFile(folder / "every-kind.dat");

    // A single armed entry, with unit 2 and interval 1: every minute, going by the unit names
    // above.
    TUrlList one(kClock);
    TUrl* url = one.AddKey("one");
    url->Url = "http://example.jp/one";
    url->Kind = 1;
    url->IntervalType = 2;
    url->Interval = 1;
    url->SetActive(1);
    url->UpdateNextTime();
    one.SaveUrlFile(folder / "one.dat");
    return 0;
}
