// A page opens while the program goes on: the browser may take many seconds to answer (a
// browser that D-Bus starts cold), and what became of the page is what the browser said, even
// when the program ends before it says it.
#include "forms/Main.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/AppFixture.h"
#include "store/SideFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr double kMinute = 1.0 / 1440;

class OpeningTest : public testing::Test, public AppFixture {
protected:
    void SetUp() override {
        launcher.answerLater = true;
        StartWithBrowser();
    }
    void StartWithBrowser() {
        Start();
        Top().BrowserPath = "\"/usr/bin/web\"";
        Top().Timer1Timer(); // the first tick; the minute ticks follow
    }
    TUrl* Due(const std::string& key) {
        return Armed(key, "http://example.com/" + key, clock.Now() - kMinute);
    }
    std::optional<WaitingPage> OpeningOnDisk() {
        SideFile side;
        side.Load(paths.DataFolder() / SideFile::kFileName);
        return side.Opening;
    }
    std::unique_ptr<TUrlList> Saved() {
        auto saved = std::make_unique<TUrlList>(clock);
        saved->LoadUrlFile(UrlDat());
        return saved;
    }
};

TEST_F(OpeningTest, ProgramIsServedWhileTheBrowserTakesItsTimeAndOnePassRunsAtATime) {
    Due("slow");
    Top().Timer1Timer();
    ASSERT_EQ(launcher.pending.size(), 1u);
    EXPECT_EQ(OpeningOnDisk()->KeyName, "slow") << "the opening is recorded before the start";

    // Meanwhile the editor opens and works, and further ticks start no pass of their own.
    Top().mnuUrlClick();
    EXPECT_TRUE(app->Context().frmMain->isVisible());
    EXPECT_TRUE(app->Context().frmMain->isEnabled());
    Due("next");
    for (int tick = 0; tick < 3; ++tick) {
        clock.Advance(kMinute);
        Top().Timer1Timer();
    }
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_TRUE(PopupKeys().empty());

    launcher.Answer({true, {}});
    EXPECT_EQ(Saved()->GetUrl("slow")->Active(), 0) << "retired once the browser had the page";
    EXPECT_FALSE(OpeningOnDisk());
    // The pass put off meanwhile runs now.
    QCoreApplication::processEvents();
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[1].url, "http://example.com/next");
}

// Asked to end (the menu's 終了, a logout) while the browser has not answered, the program
// waits for the answer, so that url.dat says what became of the page.
TEST_F(OpeningTest, ProgramAskedToEndWaitsForTheBrowsersAnswer) {
    Due("opening");
    Top().Timer1Timer();
    Top().mnuEndClick();
    EXPECT_EQ(closeRequests, 0);
    launcher.Answer({true, {}});
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(Saved()->GetUrl("opening")->Active(), 0);
}

TEST_F(OpeningTest, PageTheBrowserRefusedWaitsInTheListAndTheUserIsTold) {
    Due("refused");
    Top().Timer1Timer();
    launcher.Answer({false, "cannot open display"});
    EXPECT_THAT(PopupKeys(), ElementsAre("refused"));
    EXPECT_THAT(dialogs.notices[NoticeKind::LaunchFailed].toStdString(),
                HasSubstr("cannot open display"));
    EXPECT_EQ(Saved()->GetUrl("refused")->Active(), 1);
    EXPECT_FALSE(OpeningOnDisk());
}

// The program ends (a kill, a crash, a logout) after the browser started and before what
// became of the page was saved. At the next start the page is offered, marked, and not opened
// a second time; once the record is settled the next start lists it plainly.
TEST_F(OpeningTest, PageBeingOpenedWhenTheProgramEndedIsOfferedNotOpenedAgain) {
    Due("interrupted");
    Top().Timer1Timer();
    ASSERT_EQ(launcher.pending.size(), 1u);
    Stop(); // the answer never comes
    launcher.pending.clear();
    launcher.launches.clear();

    StartWithBrowser();
    for (int tick = 0; tick < 3; ++tick) {
        clock.Advance(kMinute);
        Top().Timer1Timer();
    }
    EXPECT_TRUE(launcher.launches.empty());
    ASSERT_THAT(PopupKeys(), ElementsAre(HasSubstr("interrupted")));
    EXPECT_THAT(PopupKeys()[0], HasSubstr("開いたかもしれません"));
    EXPECT_FALSE(OpeningOnDisk());

    // Opened by the user from the list, it opens once and its entry is retired.
    launcher.answerLater = false;
    app->Context().frmPopup->lbUrlList->SetItemIndex(0);
    app->Context().frmPopup->lbUrlListClick();
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Saved()->GetUrl("interrupted")->Active(), 0);
}

// Opened from the URL list, a page leaves it when the browser has it; asked twice meanwhile,
// it is opened once; refused, it stays and the user is told.
TEST_F(OpeningTest, PageOpenedFromTheListLeavesItOnceTheBrowserHasIt) {
    Due("first");
    Due("second");
    Top().Timer1Timer();
    ASSERT_THAT(PopupKeys(), ElementsAre("second", "first"));
    TfrmPopup& popup = *app->Context().frmPopup;
    popup.lbUrlList->SetItemIndex(0);
    popup.lbUrlListClick();
    popup.lbUrlListClick();
    ASSERT_EQ(launcher.pending.size(), 1u);
    EXPECT_EQ(PopupKeys().size(), 2u);
    launcher.Answer({true, {}});
    EXPECT_THAT(PopupKeys(), ElementsAre("first"));

    popup.lbUrlList->SetItemIndex(0);
    popup.lbUrlListClick();
    launcher.Answer({false, "no browser"});
    EXPECT_THAT(PopupKeys(), ElementsAre("first"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_THAT(dialogs.shown.back().text.toStdString(), HasSubstr("no browser"));
}

// Once url.dat says what became of the page, a record left behind is only not cleared yet.
TEST_F(OpeningTest, RecordLeftBehindAfterTheOutcomeWasSavedOffersNothing) {
    Due("opened");
    Top().Timer1Timer();
    const WaitingPage record = *OpeningOnDisk();
    launcher.Answer({true, {}});
    Stop();
    SideFile side;
    side.Opening = record; // as if the program ended between the two saves
    side.Save(paths.DataFolder() / SideFile::kFileName, *Saved());
    launcher.launches.clear();
    StartWithBrowser();
    EXPECT_TRUE(PopupKeys().empty());
    EXPECT_TRUE(launcher.launches.empty());
}

} // namespace
} // namespace pagebell::test
