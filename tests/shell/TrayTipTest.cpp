#include "shell/TrayTip.h"

#include "platform/TrayIcon.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagebell::test {
namespace {

const std::string kNewsCp932 = "\x83\x6a\x83\x85\x81\x5b\x83\x58"; // ニュース
const std::string kHiraganaACp932 = "\x82\xa0";                    // あ

std::string Repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

struct Entry {
    std::string key; // CP932
    std::int32_t kind;
    std::int32_t active;
    const char* at;
    bool held = false; // its page waits in the URL list, its entry armed at the time it was due
};

struct TipCase {
    const char* name;
    std::vector<Entry> entries; // in the list's order
    int waiting;
    std::string tip; // UTF-8
};

void PrintTo(const TipCase& c, std::ostream* os) {
    *os << c.name;
}

class TrayTip : public testing::TestWithParam<TipCase> {};

TEST_P(TrayTip, NamesTheNextEntryAndTheWaitingPages) {
    const TipCase& c = GetParam();
    FakeClock clock(StrToDateTime("2026/12/17 09:00").value());
    TUrlList urls(clock);
    for (const Entry& entry : c.entries) {
        TUrl* url = urls.AddKey(entry.key);
        url->Kind = entry.kind;
        url->SetActive(entry.active);
        url->SetNextTime(StrToDateTime(entry.at).value());
        if (entry.held) {
            url->HoldUntilOpened();
        }
    }
    const QString tip = TrayTipText(urls, c.waiting, clock.Now());
    EXPECT_EQ(tip.toStdString(), c.tip);
    EXPECT_LE(tip.size(), TrayIcon::kTipLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Tips, TrayTip,
    testing::Values(
        TipCase{"EmptyList", {}, 0, "Pagebell"},
        TipCase{"NothingArmed",
                {{"off", 1, 0, "2026/12/17 10:00"},
                 {"fired", 0, 0, "2026/12/17 08:00"},
                 {"unscheduled", -1, 0, "2026/12/17 11:00"}},
                0,
                "Pagebell"},
        TipCase{
            "OneArmed", {{"news", 2, 1, "2026/12/18 09:00"}}, 0, "Pagebell\n次: news 12/18 09:00"},
        // A switched-off entry and a one-time entry that has fired keep their earlier times.
        TipCase{"EarliestOfSeveral",
                {{"later", 1, 1, "2026/12/20 10:00"},
                 {"off", 1, 0, "2026/12/17 10:00"},
                 {"fired", 0, 0, "2026/12/17 08:00"},
                 {"sooner", 0, 1, "2026/12/18 07:30"},
                 {"between", 2, 1, "2026/12/19 00:00"}},
                0,
                "Pagebell\n次: sooner 12/18 07:30"},
        TipCase{"TieGoesToTheFirstInTheList",
                {{"later", 1, 1, "2026/12/19 09:00"},
                 {"first", 1, 1, "2026/12/18 09:00"},
                 {"second", 0, 1, "2026/12/18 09:00"}},
                0,
                "Pagebell\n次: first 12/18 09:00"},
        // A page whose launch failed waits in the list, its entry armed at its past time: the
        // tip counts it among the waiting and names what opens next.
        TipCase{"AWaitingPageIsNotNext",
                {{"failed", 1, 1, "2026/12/17 08:59", true},
                 {"in two hours", 0, 1, "2026/12/17 11:00"}},
                1,
                "Pagebell\n次: in two hours 12/17 11:00\n待ち: 1件"},
        TipCase{"OnlyWaiting", {{"off", 1, 0, "2026/12/17 10:00"}}, 3, "Pagebell\n待ち: 3件"},
        TipCase{"ArmedAndWaitingWithAJapaneseKey",
                {{kNewsCp932, 0, 1, "2026/12/18 09:00"}},
                3,
                "Pagebell\n次: ニュース 12/18 09:00\n待ち: 3件"},
        // 9 + 3 + 12 + 7 characters around the key leave 32 for it.
        TipCase{"KeyThatJustFits",
                {{std::string(32, 'k'), 1, 1, "2026/12/18 09:00"}},
                2,
                "Pagebell\n次: " + std::string(32, 'k') + " 12/18 09:00\n待ち: 2件"},
        TipCase{"LongKeyIsShortened",
                {{std::string(33, 'k'), 1, 1, "2026/12/18 09:00"}},
                2,
                "Pagebell\n次: " + std::string(31, 'k') + "… 12/18 09:00\n待ち: 2件"},
        // Counted in characters, not in the key's bytes; a time a year off carries its year.
        TipCase{"LongJapaneseKeyWithTheYear",
                {{Repeated(kHiraganaACp932, 40), 1, 1, "2028/12/18 09:00"}},
                12,
                "Pagebell\n次: " + Repeated("あ", 25) + "… 2028/12/18 09:00\n待ち: 12件"}),
    [](const testing::TestParamInfo<TipCase>& row) { return row.param.name; });

} // namespace
} // namespace pagebell::test
