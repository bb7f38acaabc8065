#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/AppFixture.h"

#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

// The fixture's clock says 2026/12/17 09:00.
class TrayTipFollowsTheProgram : public testing::Test, public AppFixture {
protected:
    // A url.dat with one-time entries due `hoursAhead` from now, and one switched off.
    void WriteUrlDat(const std::vector<std::pair<std::string, double>>& entries) {
        TUrlList list(clock);
        for (const auto& [key, hoursAhead] : entries) {
            TUrl* url = list.AddKey(key);
            url->Url = "https://example.com/" + key;
            url->Kind = 0;
            url->SetActive(1);
            url->SetNextTime(clock.Now() + hoursAhead * kOneHour);
        }
        TUrl* off = list.AddKey("off");
        off->Kind = 1;
        off->SetNextTime(clock.Now() + kOneMinute);
        list.SaveUrlFile(UrlDat());
    }

    std::string Tip() const { return tray.tip.toStdString(); }
};

TEST_F(TrayTipFollowsTheProgram, FromStartThroughTicksSavesAndThePopup) {
    WriteUrlDat({{"evening", 10}, {"morning", 1}});
    Start();
    Top().BrowserPath = "\"/usr/bin/web\"";
    EXPECT_EQ(Tip(), "Pagebell\n次: morning 12/17 10:00");

    clock.Advance(kOneHour);
    Top().Timer1Timer();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Tip(), "Pagebell\n次: evening 12/17 19:00");

    // An entry stored from the editor.
    Armed("noon", "https://example.com/noon", clock.Now() + 2 * kOneHour);
    ASSERT_TRUE(Top().SaveUrls());
    EXPECT_EQ(Tip(), "Pagebell\n次: noon 12/17 12:00");

    // Two due together wait in the popup.
    Armed("first", "https://example.com/first", clock.Now() - kOneMinute);
    Armed("second", "https://example.com/second", clock.Now() - kOneMinute);
    Top().SaveUrls();
    Top().Timer1Timer();
    ASSERT_EQ(PopupKeys(), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(Tip(), "Pagebell\n次: noon 12/17 12:00\n待ち: 2件");

    // Opened from the popup, between ticks.
    TfrmPopup& popup = *app->Context().frmPopup;
    popup.lbUrlList->setCurrentRow(0);
    popup.lbUrlListClick();
    EXPECT_EQ(Tip(), "Pagebell\n次: noon 12/17 12:00\n待ち: 1件");
    popup.lbUrlList->setCurrentRow(0);
    popup.mmDelClick();
    EXPECT_EQ(Tip(), "Pagebell\n次: noon 12/17 12:00");
}

// A tick that finds nothing due still brings the tip up to date: a time within 300 days of
// now loses its year.
TEST_F(TrayTipFollowsTheProgram, ATickThatOpensNothingStillRefreshesTheTip) {
    WriteUrlDat({{"far", 301 * 24}});
    Start();
    EXPECT_EQ(Tip(), "Pagebell\n次: far 2027/10/14 09:00");
    clock.Advance(2);
    Top().Timer1Timer();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_EQ(Tip(), "Pagebell\n次: far 10/14 09:00");
}

TEST_F(TrayTipFollowsTheProgram, PagesHandedToThePopupAreCountedAtOnce) {
    Start(Controls::WhenFirstNeeded);
    for (const char* key : {"one", "two"}) {
        TUrl waiting(clock);
        waiting.KeyName = key;
        app->Context().frmPopup->AddUrl(&waiting);
    }
    EXPECT_EQ(Tip(), "Pagebell\n待ち: 2件");
}

// A notification area that comes late gets the icon with the tip as it is by then.
TEST_F(TrayTipFollowsTheProgram, AnIconAddedLateComesWithTheCurrentTip) {
    WriteUrlDat({{"morning", 1}});
    tray.available = false;
    Start();
    ASSERT_EQ(tray.adds, 0);
    tray.tip.clear();

    tray.available = true;
    Top().RetryTrayIcon();
    ASSERT_EQ(tray.adds, 1);
    EXPECT_EQ(Tip(), "Pagebell\n次: morning 12/17 10:00");
}

} // namespace
} // namespace pagebell::test
