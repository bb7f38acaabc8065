// The pages waiting in the URL list outlive the program: a logout, a crash or a kill between two
// saves loses none of them, and none opens by itself at the next start.
#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/AppFixture.h"
#include "store/SideFile.h"

#include <QAction>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr double kMinute = 1.0 / 1440;

class WaitingPagesTest : public testing::Test, public AppFixture {
protected:
    void SetUp() override { StartWithBrowser(); }
    void StartWithBrowser() {
        Start();
        Top().BrowserPath = "\"/usr/bin/web\"";
        Top().RestoreWaitingPages();
    }
    TUrl* Due(const std::string& key, std::int32_t kind = 0) {
        TUrl* url = Armed(key, "http://example.com/" + key, clock.Now() - kMinute);
        url->Kind = kind;
        url->IntervalType = 1;
        url->Interval = 1;
        return url;
    }
    void Restart() {
        Stop();
        launcher.launches.clear();
        StartWithBrowser();
    }
    TfrmPopup& Popup() { return *app->Context().frmPopup; }
};

// Url.dat may hold two entries whose names differ only in letter case: both are listed.
TEST_F(WaitingPagesTest, PagesDueTogetherAreListedAgainAfterARestartAndNoneOpensByItself) {
    Due("News");
    Due("Mail", 1);
    Due("another")->KeyName = "mail"; // as url.dat may hold it beside "Mail"
    Top().Timer1Timer();
    ASSERT_THAT(PopupKeys(), ElementsAre("mail", "Mail", "News"));
    ASSERT_TRUE(launcher.launches.empty());

    Restart();
    EXPECT_THAT(PopupKeys(), ElementsAre("mail", "Mail", "News"));
    EXPECT_TRUE(Popup().isVisible()) << "the list shows itself at start when it holds pages";
    for (int tick = 0; tick < 3; ++tick) {
        clock.Advance(kMinute / 2);
        Top().Timer1Timer();
    }
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_EQ(PopupKeys().size(), 3u);
    Top().mnuUrlClick();
    const TKeyListBox& keys = *app->Context().frmMain->lbUrlList;
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(keys.NoteAt(row), QStringLiteral("待ち")) << row;
    }

    // Opened from the list, a page is gone from it for good.
    Popup().lbUrlList->SetItemIndex(1);
    Popup().mmExecute->trigger();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].url, "http://example.com/Mail");
    Restart();
    EXPECT_THAT(PopupKeys(), ElementsAre("mail", "News"));
}

// A page that did not open waits armed at its time; listed again after a restart, it is not
// due a second time while it waits there.
TEST_F(WaitingPagesTest, PageThatDidNotOpenWaitsOnceAfterARestart) {
    launcher.failure = "ブラウザを起動できません。";
    TUrl* lone = Due("lone");
    const double dueAt = lone->GetNextTime();
    Top().Timer1Timer();
    ASSERT_THAT(PopupKeys(), ElementsAre("lone"));
    launcher.failure.clear();

    Restart();
    EXPECT_THAT(PopupKeys(), ElementsAre("lone"));
    TUrl* again = Top().UrlList->GetUrl("lone");
    EXPECT_DOUBLE_EQ(again->GetNextTime(), dueAt);
    EXPECT_TRUE(again->IsHeld());
    Due("other");
    Top().Timer1Timer();
    EXPECT_THAT(PopupKeys(), ElementsAre("other", "lone"));
    EXPECT_TRUE(launcher.launches.empty());
}

// A pagebell.json that does not read is moved aside and the user told; url.dat's entries load
// all the same, and the next save writes a whole new file.
TEST_F(WaitingPagesTest, DamagedSideFileIsSetAsideAndUrlDatStillLoads) {
    Due("kept");
    ASSERT_TRUE(Top().SaveUrls());
    Stop();
    WriteFile(paths.DataFolder() / SideFile::kFileName, "{\"version\": 1, \"waiting\": [");
    dialogs.shown.clear();
    StartWithBrowser();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), HasSubstr("pagebell.json.damaged-"));
    EXPECT_NE(Top().UrlList->GetUrl("kept"), nullptr);
    launcher.failure = "ブラウザを起動できません。"; // so that the page waits in the list
    Top().Timer1Timer();
    ASSERT_THAT(PopupKeys(), ElementsAre("kept"));
    SideFile read;
    EXPECT_NO_THROW(read.Load(paths.DataFolder() / SideFile::kFileName));
    EXPECT_EQ(read.Waiting.size(), 1u);
}

} // namespace
} // namespace pagebell::test
