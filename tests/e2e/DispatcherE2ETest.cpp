#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Blanks, quotes, a command substitution and shell separators: none of it may reach a shell.
const std::string kHostileUrl = "https://example.com/a b?q=\"x\"&y='z';$(touch pwned)`id`";

// Times are counted in days: 1.0 / 24 is one hour and 0.5 is twelve hours.
double LocalNow() {
    return SystemClock().Now();
}

class DueEntries : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a session
    // that did not come up.
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    // The address carries "&" and a blank, so an address that is cut or split on its way to the
    // browser no longer equals the expected one. Kind 0 fires once. Kind 1 repeats, here after one
    // day, from Interval 1 with IntervalType 0.
    TUrl* Armed(TUrlList& list, const std::string& key, std::int32_t kind, double nextTime) {
        TUrl* url = list.AddKey(key);
        url->Url = "https://example.com/" + key + "?a=1&b=2 3";
        url->Kind = kind;
        url->IntervalType = 0;
        url->Interval = 1;
        url->SetActive(1);
        url->SetNextTime(nextTime);
        return url;
    }

    // ASSERT_TRUE needs a function returning void. It leaves only this helper, so the calling test
    // runs on with the failure recorded.
    void Stop(QProcess& program) { ASSERT_TRUE(Terminate(program)); }

    // The popup grows in steps to 295 pixels; true once it has.
    bool WaitUntilGrown(const QString& popup) {
        return DesktopSession::WaitUntil([&] { return desktop.WindowRect(popup).height() >= 290; },
                                         15s);
    }

    SystemClock clock;
    DesktopSession desktop;
    // Built from `desktop`, so it must stay declared after it.
    FakeBrowser browser{desktop};
};

TEST_F(DueEntries, LoneDueEntryOpensInTheDefaultBrowser) {
    // Nothing is written into the shared temporary folder: a folder where a probe file
    // might once have gone is no obstacle.
    std::filesystem::create_directories(desktop.Environment().value("TMPDIR").toStdString() +
                                        "/dummy.html");
    {
        TUrlList list(clock);
        // One entry is an hour overdue and the other a day ahead, so the test also shows that an
        // entry not yet due stays closed.
        Armed(list, "once", 0, LocalNow() - 1.0 / 24);
        Armed(list, "later", 1, LocalNow() + 1);
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the browser was not started";
    // The outer list is the starts, the inner one the arguments of a start: exactly one start with
    // exactly one argument, blank included.
    EXPECT_THAT(browser.Calls(), ElementsAre(ElementsAre("https://example.com/once?a=1&b=2 3")));
    Stop(program);

    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    ASSERT_EQ(saved.Count(), 2);
    // A one-time entry is switched off once it has fired, while the waiting one stays armed.
    EXPECT_EQ(saved.GetUrl("once")->Active(), 0);
    EXPECT_EQ(saved.GetUrl("later")->Active(), 1);
}

TEST_F(DueEntries, IntervalEntryIsReArmedFromTheMomentItFired) {
    {
        TUrlList list(clock);
        // Three days overdue on a one-day interval: counting on from the old time would give two
        // days ago, counting from the firing gives tomorrow.
        Armed(list, "daily", 1, LocalNow() - 3);
        list.SaveUrlFile(desktop.UrlDat());
    }
    const double started = LocalNow();
    QProcess& program = desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s));
    Stop(program);
    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    const TUrl* daily = saved.GetUrl("daily");
    EXPECT_EQ(daily->Active(), 1);
    // The entry fired somewhere between `started` and now, so its next time has to lie between
    // those two moments plus one day.
    EXPECT_GT(daily->GetNextTime(), started + 1);
    EXPECT_LT(daily->GetNextTime(), LocalNow() + 1);
}

TEST_F(DueEntries, SeveralDueEntriesWaitInThePopup) {
    {
        TUrlList list(clock);
        // Due 12, 9.6 and 7.2 hours ago, so all three are overdue when the program starts.
        Armed(list, "first", 0, LocalNow() - 0.5);
        Armed(list, "second", 0, LocalNow() - 0.4);
        Armed(list, "third", 0, LocalNow() - 0.3);
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgram();
    const QString popup = desktop.WaitForWindow("URLリスト", 20s);
    ASSERT_FALSE(popup.isEmpty()) << "the popup did not appear";
    ASSERT_TRUE(WaitUntilGrown(popup)) << "the popup did not grow to its full height";
    desktop.Screenshot("dispatcher-popup");
    // With more than one entry due, nothing may open before the user picks a row.
    EXPECT_TRUE(browser.Calls().empty());

    // The top row is the last entry handed over; pointing at it selects it, a click opens it.
    // The pointer's moves reach the program in order, before the click.
    const QString geometry = desktop.Run("xdotool", {"getwindowgeometry", popup});
    desktop.Run("xdotool", {"mousemove", "--window", popup, "40", "6"});
    // One pixel below the move before, so the pointer really moves inside the popup even if it
    // already rested at the earlier point.
    desktop.Run("xdotool", {"mousemove", "--window", popup, "40", "7", "click", "1"});
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 10s))
        << geometry.toStdString();
    EXPECT_THAT(browser.Calls(), ElementsAre(ElementsAre("https://example.com/third?a=1&b=2 3")));
    Stop(program);
}

// The pages waiting in the list outlive the program: ended (as a logout ends it) while three
// wait, it lists the same three at its next start, opens none by itself and keeps them for the
// start after. Two keys that differ only in case are two pages, both listed.
TEST_F(DueEntries, PagesWaitingInTheListAreListedAgainAfterARestart) {
    {
        TUrlList list(clock);
        Armed(list, "News", 0, LocalNow() - 0.5);
        Armed(list, "Mail", 1, LocalNow() - 0.4);
        Armed(list, "another", 0, LocalNow() - 0.3)->KeyName = "mail"; // url.dat may hold both
        list.SaveUrlFile(desktop.UrlDat());
    }
    const auto waitingKeys = [&] {
        QFile file(QString::fromStdString((desktop.ProgramFolder() / "pagebell.json").string()));
        QStringList keys;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QJsonValue page :
                 QJsonDocument::fromJson(file.readAll())["waiting"].toArray()) {
                keys << page["key"].toString();
            }
        }
        return keys;
    };
    QProcess& first = desktop.StartProgram();
    ASSERT_FALSE(desktop.WaitForWindow("URLリスト", 20s).isEmpty()) << "the popup did not appear";
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return waitingKeys().size() == 3; }, 10s))
        << waitingKeys().join(u' ').toStdString();
    Stop(first);
    EXPECT_EQ(waitingKeys(), (QStringList{"mail", "Mail", "News"}));

    QProcess& second = desktop.StartProgram();
    const QString popup = desktop.WaitForWindow("URLリスト", 20s);
    ASSERT_FALSE(popup.isEmpty()) << "the list did not show itself at start";
    ASSERT_TRUE(WaitUntilGrown(popup));
    // A pass has run: whatever was due again would have gone to the list or the browser.
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return desktop.ProgramLog(second).contains("tick: "); }, 20s));
    desktop.Screenshot("popup-after-restart");
    // A second start opens the running copy's editor, which marks the three as waiting.
    QProcess& handOver = desktop.StartProgram();
    EXPECT_TRUE(WaitForExit(handOver, 20s));
    EXPECT_FALSE(desktop.WaitForProgramWindow("Pagebell", 20s).isEmpty());
    desktop.Screenshot("editor-waiting-pages");
    EXPECT_TRUE(browser.Calls().empty()) << "a page opened by itself";
    Stop(second);
    EXPECT_EQ(waitingKeys(), (QStringList{"mail", "Mail", "News"}));
    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    EXPECT_EQ(saved.UrlAt(0)->Active(), 0) << "News was handed over and retired";
}

// The default browser's desktop entry as distributions write them: a wrapper that sets the
// environment, and a program in a folder with a blank followed by options.
struct ExecCase {
    const char* name;
    // May hold "{}", which FakeBrowser replaces with the path of its script.
    const char* exec;
    // What the browser must receive ahead of the address.
    std::vector<std::string> options;
    // The PAGEBELL_MARK the browser must see, empty where the Exec line sets none.
    const char* mark;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExecCase.
void PrintTo(const ExecCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserEntry : public testing::TestWithParam<ExecCase> {
protected:
    DesktopSession desktop;
};

TEST_P(BrowserEntry, BrowserGetsItsOptionsAndTheAddressAsOneArgument) {
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    const ExecCase& c = GetParam();
    // Built here and not in the fixture because the Exec line comes from the parameter. It must be
    // registered before the program starts.
    FakeBrowser browser(desktop, c.exec);
    {
        SystemClock clock;
        TUrlList list(clock);
        TUrl* url = list.AddKey("hostile");
        url->Url = kHostileUrl;
        url->Kind = 0;
        url->SetActive(1);
        url->SetNextTime(LocalNow() - 1.0 / 24);
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the browser was not started";
    // For QuotedPathWithOptions this becomes two arguments, "--new-window" and the whole address.
    std::vector<std::string> expected = c.options;
    expected.push_back(kHostileUrl);
    EXPECT_THAT(browser.Calls(), ElementsAre(ElementsAreArray(expected)));
    EXPECT_THAT(browser.Marks(), ElementsAre(c.mark));
    ASSERT_TRUE(Terminate(program));
    // A shell that had evaluated the address would have run the touch command in it, so a file of
    // that name is searched for throughout the session's folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(desktop.Root())) {
        EXPECT_NE(entry.path().filename(), "pwned") << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Execs, BrowserEntry,
    testing::Values(ExecCase{"EnvWrapper", "env PAGEBELL_MARK=1 \"{}\" %u", {}, "1"},
                    ExecCase{
                        "QuotedPathWithOptions", "\"{}\" --new-window %u", {"--new-window"}, ""}),
    [](const testing::TestParamInfo<ExecCase>& row) { return row.param.name; });

} // namespace
} // namespace pagebell::e2e
