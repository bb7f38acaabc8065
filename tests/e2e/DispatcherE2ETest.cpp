#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QThread>

#include <ctime>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

double LocalNow() {
    return SystemClock().Now();
}

class DueEntries : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    TUrl* Armed(TUrlList& list, const std::string& key, std::int32_t kind, double nextTime) {
        TUrl* url = list.AddKey(key);
        url->Url = "https://example.com/" + key + "?a=1&b=2 3";
        url->Kind = kind;
        url->IntervalType = 0;
        url->Interval = 1;
        url->Active = 1;
        url->NextTime = nextTime;
        return url;
    }

    void Stop(QProcess& program) { ASSERT_TRUE(Terminate(program)); }

    SystemClock clock;
    DesktopSession desktop;
    FakeBrowser browser{desktop};
};

TEST_F(DueEntries, LoneDueEntryOpensInTheDefaultBrowser) {
    {
        TUrlList list(clock);
        Armed(list, "once", 0, LocalNow() - 1.0 / 24);
        Armed(list, "later", 1, LocalNow() + 1);
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the browser was not started";
    EXPECT_THAT(browser.Calls(), ElementsAre(ElementsAre("https://example.com/once?a=1&b=2 3")));
    Stop(program);

    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.GetUrl("once")->Active, 0);
    EXPECT_EQ(saved.GetUrl("later")->Active, 1);
}

TEST_F(DueEntries, IntervalEntryIsReArmedFromTheMomentItFired) {
    {
        TUrlList list(clock);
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
    EXPECT_EQ(daily->Active, 1);
    EXPECT_GT(daily->NextTime, started + 1);
    EXPECT_LT(daily->NextTime, LocalNow() + 1);
}

TEST_F(DueEntries, SeveralDueEntriesWaitInThePopup) {
    {
        TUrlList list(clock);
        Armed(list, "first", 0, LocalNow() - 0.5);
        Armed(list, "second", 0, LocalNow() - 0.4);
        Armed(list, "third", 0, LocalNow() - 0.3);
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgram();
    const QString popup = desktop.WaitForWindow("URLリスト", 20s);
    ASSERT_FALSE(popup.isEmpty()) << "the popup did not appear";
    QThread::msleep(2500); // the popup grows for about 1.5 s
    desktop.Screenshot("dispatcher-popup");
    EXPECT_TRUE(browser.Calls().empty());

    // The top row is the last entry handed over; pointing at it selects it, a click opens it.
    const QString geometry = desktop.Run("xdotool", {"getwindowgeometry", popup});
    desktop.Run("xdotool", {"mousemove", "--window", popup, "40", "6"});
    QThread::msleep(300);
    desktop.Run("xdotool", {"mousemove", "--window", popup, "40", "7", "click", "1"});
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 10s))
        << geometry.toStdString();
    EXPECT_THAT(browser.Calls(), ElementsAre(ElementsAre("https://example.com/third?a=1&b=2 3")));
    Stop(program);
}

} // namespace
} // namespace pagebell::e2e
