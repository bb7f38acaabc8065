#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/AppFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

using testing::ElementsAreArray;

constexpr double kMinute = 1.0 / 1440;

class DispatcherTest : public testing::Test, public AppFixture {
protected:
    void SetUp() override {
        Start();
        Top().BrowserPath = "\"/usr/bin/web\"";
        now = clock.Now();
    }

    // An armed entry; `minutesLate` > 0 means its time passed that many minutes ago.
    TUrl* Entry(const std::string& key, double minutesLate, std::int32_t kind = 0) {
        TUrl* url = Top().UrlList->AddKey(key);
        url->Url = "http://example.com/" + key;
        url->Kind = kind;
        url->IntervalType = 1;
        url->Interval = 2;
        url->MaiType = 1;
        url->MaiHour = 9;
        url->MaiMin = 30;
        url->SetActive(1);
        url->SetNextTime(now - minutesLate * kMinute);
        return url;
    }

    std::vector<std::string> Launched() const {
        std::vector<std::string> urls;
        for (const auto& launch : launcher.launches) {
            urls.push_back(launch.url);
        }
        return urls;
    }

    double now = 0;
};

struct TickCase {
    const char* name;
    std::vector<double> lateness;     // one entry per list position; <= 0 is not due
    std::vector<std::string> waiting; // already in the popup before the tick
    std::vector<std::string> launched;
    std::vector<std::string> popup; // top first
    bool saved;
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class DispatcherTick : public DispatcherTest, public testing::WithParamInterface<TickCase> {};

TEST_P(DispatcherTick, OpensOrListsTheDueEntries) {
    const TickCase& c = GetParam();
    for (std::size_t i = 0; i < c.lateness.size(); ++i) {
        Entry("e" + std::to_string(i + 1), c.lateness[i]);
    }
    for (const std::string& key : c.waiting) {
        TUrl old(clock);
        old.KeyName = key;
        app->Context().frmPopup->AddUrl(&old);
    }
    Top().mnuUrlClick(); // an open editor is disabled while the tick runs
    bool editorDisabledDuringTick = false;
    pump.onProcess = [&] {
        editorDisabledDuringTick = editorDisabledDuringTick || !app->Context().frmMain->isEnabled();
    };
    const int sleepsBefore = static_cast<int>(pump.sleeps.size());

    Top().Timer1Timer();

    EXPECT_THAT(Launched(), ElementsAreArray(c.launched));
    EXPECT_THAT(PopupKeys(), ElementsAreArray(c.popup));
    EXPECT_EQ(app->Context().frmPopup->isVisible(), !c.popup.empty());
    // Showing a hidden popup grows it in 15 steps; it is shown once per tick at most.
    EXPECT_EQ(static_cast<int>(pump.sleeps.size()) - sleepsBefore, c.popup.empty() ? 0 : 15);
    EXPECT_EQ(std::filesystem::exists(UrlDat()), c.saved);
    // What waits is let through during the tick, with the editor disabled, only after a pass
    // that found something due; otherwise it runs once the tick has returned.
    EXPECT_EQ(editorDisabledDuringTick, c.saved);
    EXPECT_TRUE(app->Context().frmMain->isEnabled());
    for (const auto& launch : launcher.launches) {
        EXPECT_EQ(launch.browserPath, "\"/usr/bin/web\"");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, DispatcherTick,
    testing::Values(
        TickCase{"NothingDue", {-5, -1}, {}, {}, {}, false},
        // A tick that comes a moment before an entry's time counts it already.
        TickCase{"DueNowCounts", {0}, {}, {"http://example.com/e1"}, {}, true},
        TickCase{"DueInASecondIsNotDueYet", {-1.0 / 60}, {}, {}, {}, false},
        TickCase{"OneDueOpensDirectly", {-5, 3}, {}, {"http://example.com/e2"}, {}, true},
        TickCase{"OneDueWhileOthersWait", {3}, {"older"}, {}, {"e1", "older"}, true},
        TickCase{
            "ThreeDueGoToThePopup", {-1, 3, -1, -1, 1, -1, 20}, {}, {}, {"e7", "e5", "e2"}, true}),
    [](const testing::TestParamInfo<TickCase>& row) { return row.param.name; });

// Nothing can be typed into a hidden editor, so a tick leaves it alone; an editor opened
// while the tick runs (from the events it lets through) stays disabled until the tick ends.
TEST_F(DispatcherTest, AHiddenEditorIsLeftAloneAndOneOpenedDuringATickWaitsForItsEnd) {
    Entry("due", 3);
    TfrmMain& editor = *app->Context().frmMain;
    bool enabledWhileHidden = false;
    bool disabledOnceOpened = false;
    pump.onProcess = [&] {
        if (editor.isVisible()) {
            return;
        }
        enabledWhileHidden = editor.isEnabled();
        Top().TrayDoubleClick();
        disabledOnceOpened = editor.isVisible() && !editor.isEnabled();
    };
    Top().Timer1Timer();
    EXPECT_TRUE(enabledWhileHidden);
    EXPECT_TRUE(disabledOnceOpened);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.isEnabled());
}

TEST_F(DispatcherTest, FiredEntriesAreRetiredOrReArmedFromTheMomentOfFiring) {
    Entry("once", 3, 0);
    Entry("interval", 3, 1);
    Entry("daily", 3, 2);
    const double firedAt = now;
    Top().Timer1Timer();

    const TUrl* once = Top().UrlList->GetUrl("once");
    EXPECT_EQ(once->Active(), 0);
    EXPECT_DOUBLE_EQ(once->NextTime(), now - 3 * kMinute);
    const TUrl* interval = Top().UrlList->GetUrl("interval");
    EXPECT_EQ(interval->Active(), 1);
    EXPECT_NEAR(interval->NextTime(), firedAt + 2.0 / 24, 1e-9);
    const TUrl* daily = Top().UrlList->GetUrl("daily");
    EXPECT_EQ(daily->Active(), 1);
    EXPECT_EQ(FormatDateTime(daily->NextTime()), "2026/12/17 09:30:00");

    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_EQ(saved.GetUrl("once")->Active(), 0);
    EXPECT_EQ(saved.GetUrl("once")->Kind, 0);
    EXPECT_NEAR(saved.GetUrl("interval")->NextTime(), firedAt + 2.0 / 24, 1e-9);
}

// A page that did not open is kept where the user can open it by hand, and the user hears
// why once, not at every tick that fails the same way.
TEST_F(DispatcherTest, EntryThatDidNotOpenWaitsInThePopupAndTheUserIsToldOnce) {
    launcher.failure = "既定のブラウザが見つかりません。";
    Entry("once", 3, 0);
    Top().Timer1Timer();

    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_THAT(PopupKeys(), ElementsAreArray({"once"}));
    EXPECT_TRUE(app->Context().frmPopup->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_THAT(dialogs.shown[0].text.toStdString(),
                testing::StartsWith("既定のブラウザが見つかりません。"));
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), testing::HasSubstr("URLリスト"));
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    ASSERT_NE(saved.GetUrl("once"), nullptr);
    EXPECT_EQ(saved.GetUrl("once")->Url, "http://example.com/once");

    // Later failures join the list without another box; a page that opens again resets that.
    app->Context().frmPopup->close();
    app->Context().frmPopup->lbUrlList->clear();
    Entry("twice", 2, 0);
    Top().Timer1Timer();
    EXPECT_THAT(PopupKeys(), ElementsAreArray({"twice"}));
    EXPECT_EQ(dialogs.shown.size(), 1u);

    app->Context().frmPopup->close();
    app->Context().frmPopup->lbUrlList->clear();
    launcher.failure.clear();
    Entry("opens", 2, 0);
    Top().Timer1Timer();
    EXPECT_TRUE(PopupKeys().empty());
    launcher.failure = "ブラウザを起動できません。";
    Entry("fails again", 1, 0);
    Top().Timer1Timer();
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(DispatcherTest, FirstTickAfterFiveSecondsThenEveryMinute) {
    EXPECT_TRUE(Top().Timer1->isActive());
    EXPECT_EQ(Top().Timer1->interval(), 5000);
    Top().Timer1Timer();
    EXPECT_EQ(Top().Timer1->interval(), 60000);
    Top().Timer1Timer();
    EXPECT_EQ(Top().Timer1->interval(), 60000);
}

TEST_F(DispatcherTest, FailedSaveIsReportedAndTheEditorComesBack) {
    Entry("once", 3, 0);
    std::filesystem::remove_all(paths.ExeFolder());
    WriteFile(paths.ExeFolder(), "a file where the folder should be");
    Top().Timer1Timer();
    EXPECT_EQ(launcher.launches.size(), 1u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(app->Context().frmMain->isEnabled());
    EXPECT_EQ(Top().UrlList->GetUrl("once")->Active(), 0);
    std::filesystem::remove(paths.ExeFolder());
    std::filesystem::create_directories(paths.ExeFolder());
}

// The timer goes on firing while a tick's message box is up or while the popup grows. Such
// a tick must not run inside the first one: it would show a box inside the box, or hand
// entries to a popup still growing. The entries wait for the next tick.
TEST_F(DispatcherTest, TickDoesNotRunInsideAnEarlierTicksMessageBox) {
    Entry("once", 3, 0);
    std::filesystem::remove_all(paths.ExeFolder());
    WriteFile(paths.ExeFolder(), "a file where the folder should be");
    dialogs.onMessage = [&](const FakeDialogs::Shown&) {
        for (int minute = 1; minute <= 3; ++minute) { // the box stays up for three minutes
            Entry("meanwhile" + std::to_string(minute), 1, 0);
            Top().Timer1Timer();
        }
    };
    Top().Timer1Timer();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Top().CountDueEntries(), 3);
    EXPECT_TRUE(app->Context().frmMain->isEnabled());

    // Once the box is answered, the next tick runs, and shows its own box after it.
    std::filesystem::remove(paths.ExeFolder());
    std::filesystem::create_directories(paths.ExeFolder());
    dialogs.onMessage = nullptr;
    Top().Timer1Timer();
    EXPECT_EQ(Top().CountDueEntries(), 0);
    EXPECT_THAT(PopupKeys(), ElementsAreArray({"meanwhile3", "meanwhile2", "meanwhile1"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(UrlDat()));
}

TEST_F(DispatcherTest, TickDoesNotRunWhileThePopupGrows) {
    TUrl waiting(clock);
    waiting.KeyName = "waiting";
    app->Context().frmPopup->AddUrl(&waiting);
    Entry("due", 3, 0);
    int ticksDuringGrowth = 0;
    pump.onProcess = [&] {
        if (app->Context().frmPopup->IsGrowing()) {
            ++ticksDuringGrowth;
            Top().Timer1Timer();
        }
    };
    Top().mmUrlView->trigger();
    EXPECT_GT(ticksDuringGrowth, 0);
    EXPECT_THAT(PopupKeys(), ElementsAreArray({"waiting"}));
    EXPECT_EQ(Top().CountDueEntries(), 1);

    pump.onProcess = nullptr;
    Top().Timer1Timer();
    EXPECT_THAT(PopupKeys(), ElementsAreArray({"due", "waiting"}));
}

TEST_F(DispatcherTest, DoubleClickOpensACleanEditorWithoutAQuestion) {
    Entry("a", -5);
    Entry("b", -5);
    TfrmMain& editor = *app->Context().frmMain;
    tray.OnDoubleClick();
    ASSERT_TRUE(editor.isVisible());
    ASSERT_EQ(editor.lbUrlList->count(), 2);
    editor.lbUrlList->SelectRow(0);
    editor.lbUrlListClick();
    editor.edUrl->setText("http://changed.example/");
    ASSERT_TRUE(editor.FChanged);

    Top().UrlList->AddKey("c");
    tray.OnDoubleClick();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(editor.FChanged);
    EXPECT_EQ(editor.lbUrlList->count(), 3);
    EXPECT_EQ(editor.lbUrlList->CurrentRow(), -1);
    EXPECT_TRUE(editor.edUrl->text().isEmpty());
    EXPECT_FALSE(editor.edUrl->isEnabled());
    EXPECT_EQ(Top().UrlList->GetUrl("a")->Url, "http://example.com/a");
}

} // namespace
} // namespace pagebell::test
