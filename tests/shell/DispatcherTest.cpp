#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <climits>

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
    Top().mnuUrlClick(); // an open editor's input waits while the tick runs
    TfrmMain& editor = *app->Context().frmMain;
    // Down chooses the first key of the editor's list: typed while the events go through
    // during the tick, it must wait for the tick's end and arrive then.
    bool keyArrivedDuringTick = false;
    bool keyTypedDuringTick = false;
    pump.onProcess = [&] {
        if (!keyTypedDuringTick) {
            keyTypedDuringTick = true;
            QTest::keyClick(editor.lbUrlList, Qt::Key_Down);
        }
        keyArrivedDuringTick = keyArrivedDuringTick || editor.lbUrlList->SelectedRow() >= 0;
    };
    const int sleepsBefore = static_cast<int>(pump.sleeps.size());

    Top().Timer1Timer();

    EXPECT_THAT(Launched(), ElementsAreArray(c.launched));
    EXPECT_THAT(PopupKeys(), ElementsAreArray(c.popup));
    EXPECT_EQ(app->Context().frmPopup->isVisible(), !c.popup.empty());
    // Showing a hidden popup grows it in 15 steps; it is shown once per tick at most.
    EXPECT_EQ(static_cast<int>(pump.sleeps.size()) - sleepsBefore, c.popup.empty() ? 0 : 15);
    EXPECT_EQ(std::filesystem::exists(UrlDat()), c.saved);
    // What waits is let through during the tick, with the editor's input held, only after a
    // pass that found something due; otherwise it runs once the tick has returned.
    EXPECT_EQ(keyTypedDuringTick, c.saved);
    EXPECT_FALSE(keyArrivedDuringTick);
    EXPECT_EQ(editor.lbUrlList->SelectedRow(), c.saved ? 0 : -1);
    EXPECT_TRUE(editor.isEnabled());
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

// An editor opened while the tick runs (from the events it lets through) holds its input
// until the tick ends, like one that was open already.
TEST_F(DispatcherTest, AnEditorOpenedDuringATickGetsItsKeysWhenTheTickEnds) {
    Entry("due", 3);
    Entry("second", -5);
    TfrmMain& editor = *app->Context().frmMain;
    bool keyArrivedDuringTick = false;
    pump.onProcess = [&] {
        if (editor.isVisible()) {
            return;
        }
        Top().TrayDoubleClick();
        QTest::keyClick(editor.lbUrlList, Qt::Key_Down);
        keyArrivedDuringTick = editor.lbUrlList->SelectedRow() >= 0;
    };
    Top().Timer1Timer();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_FALSE(keyArrivedDuringTick);
    EXPECT_EQ(editor.lbUrlList->SelectedRow(), 0);
    EXPECT_TRUE(editor.isEnabled());
}

// The pass no longer disables the editor: the field being typed into keeps the focus, its
// cursor and its selection, and each key typed while the pass let events through arrives
// after it, in order.
TEST_F(DispatcherTest, TypingIntoTheEditorSurvivesATick) {
    Entry("typed into", -5);
    TfrmMain& editor = *app->Context().frmMain;
    tray.OnDoubleClick();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.lbUrlList->SelectRow(0);
    editor.lbUrlListClick();
    editor.edUrl->setFocus();
    editor.edUrl->setText("http://example.com/abc");
    editor.edUrl->setSelection(19, 2); // "ab"
    ASSERT_EQ(QApplication::focusWidget(), editor.edUrl);

    Entry("due", 3);
    Entry("also due", 3); // two due: the pass lists them and lets events through
    int passes = 0;
    pump.onProcess = [&] {
        if (++passes == 1) {
            QTest::keyClicks(editor.edUrl, "XY");
        }
        EXPECT_EQ(editor.edUrl->text(), "http://example.com/abc");
    };
    Top().Timer1Timer();
    pump.onProcess = nullptr;

    EXPECT_GT(passes, 0);
    EXPECT_EQ(editor.edUrl->text(), "http://example.com/XYc");
    // The editor's own focus stays in the field; which window the desktop makes active is
    // the desktop's to say (the end-to-end suite checks it under a window manager).
    EXPECT_EQ(editor.focusWidget(), editor.edUrl);
    EXPECT_EQ(editor.edUrl->cursorPosition(), 21);
}

TEST_F(DispatcherTest, FiredEntriesAreRetiredOrReArmedFromTheMomentOfFiring) {
    Entry("once", 3, 0);
    Entry("interval", 3, 1);
    Entry("daily", 3, 2);
    const double firedAt = now;
    Top().Timer1Timer();

    const TUrl* once = Top().UrlList->GetUrl("once");
    EXPECT_EQ(once->Active(), 0);
    EXPECT_DOUBLE_EQ(once->GetNextTime(), now - 3 * kMinute);
    const TUrl* interval = Top().UrlList->GetUrl("interval");
    EXPECT_EQ(interval->Active(), 1);
    EXPECT_NEAR(interval->GetNextTime(), firedAt + 2.0 / 24, 1e-9);
    const TUrl* daily = Top().UrlList->GetUrl("daily");
    EXPECT_EQ(daily->Active(), 1);
    EXPECT_EQ(FormatDateTime(daily->GetNextTime()), "2026/12/17 09:30:00");

    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_EQ(saved.GetUrl("once")->Active(), 0);
    EXPECT_EQ(saved.GetUrl("once")->Kind, 0);
    EXPECT_NEAR(saved.GetUrl("interval")->GetNextTime(), firedAt + 2.0 / 24, 1e-9);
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
    EXPECT_EQ(dialogs.shown[0].notice, NoticeKind::LaunchFailed);
    // Armed at its time in url.dat, so a restart brings it back; not due again in this run.
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    ASSERT_NE(saved.GetUrl("once"), nullptr);
    EXPECT_EQ(saved.GetUrl("once")->Url, "http://example.com/once");
    EXPECT_EQ(saved.GetUrl("once")->Active(), 1);
    EXPECT_DOUBLE_EQ(saved.GetUrl("once")->GetNextTime(), now - 3 * kMinute);
    EXPECT_EQ(Top().CountDueEntries(), 0);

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

// Whatever url.dat holds, an entry opens at most once a minute: one whose schedule would put
// it at or before the moment it fired is disarmed after that firing, and the user is told
// which. The other entries go on as before.
struct StormCase {
    const char* name;
    std::int32_t intervalType;
    std::int32_t interval;
};

class StoredStorm : public DispatcherTest, public testing::WithParamInterface<StormCase> {};

TEST_P(StoredStorm, EntryIsDisarmedAfterOneFiringAndNamed) {
    const StormCase& c = GetParam();
    TUrl* storm = Entry("storm", 1.0 / 60, 1);
    storm->IntervalType = c.intervalType;
    storm->Interval = c.interval;
    TUrl* other = Entry("every two hours", -30, 1);
    const double otherNext = other->GetNextTime();
    Top().Timer1Timer();
    ASSERT_EQ(Launched(), std::vector<std::string>{"http://example.com/storm"});

    for (int pass = 0; pass < 50; ++pass) { // wake-ups and ticks, as fast as they may come
        clock.Advance(0.02 / 86400);
        Top().WakeTimerTimeout();
        Top().Timer1Timer();
    }
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Top().UrlList->GetUrl("storm")->Active(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].notice, NoticeKind::EntryStopped);
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), testing::HasSubstr("「storm」"));
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.GetUrl("storm")->Active(), 0);
    EXPECT_EQ(saved.GetUrl("every two hours")->Active(), 1);
    EXPECT_DOUBLE_EQ(saved.GetUrl("every two hours")->GetNextTime(), otherNext);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, StoredStorm,
    testing::Values(StormCase{"ZeroMinutes", 2, 0}, StormCase{"NegativeHours", 1, -3},
                    StormCase{"ZeroDays", 0, 0}, StormCase{"MostNegative", 2, INT32_MIN}),
    [](const testing::TestParamInfo<StormCase>& row) { return row.param.name; });

// A tick that comes a moment before a daily entry's time counts it as due; the entry is then
// armed for tomorrow, not again for the same time, which the wake-up just after would open a
// second time.
TEST_F(DispatcherTest, PassJustBeforeADailyTimeOpensItOnce) {
    TUrl* daily = Entry("daily", 0, 2); // 09:30 every day
    daily->SetNextTime(StrToDateTime("2026/12/17 09:30:00").value());
    clock.Set(daily->GetNextTime() - 0.3 / 86400);
    Top().Timer1Timer();
    ASSERT_EQ(Launched(), std::vector<std::string>{"http://example.com/daily"});
    EXPECT_EQ(FormatDateTime(daily->GetNextTime()), "2026/12/18 09:30:00");

    clock.Set(StrToDateTime("2026/12/17 09:30:00").value() + 0.01 / 86400);
    Top().WakeTimerTimeout();
    Top().Timer1Timer();
    EXPECT_EQ(launcher.launches.size(), 1u);
}

// The page of an entry that did not open waits in the popup list and in url.dat, armed at its
// time. After a restart it waits in the list again, and opens once, when the user opens it.
TEST_F(DispatcherTest, PageThatDidNotOpenWaitsInTheListAfterARestartAndOpensOnce) {
    launcher.failure = "ブラウザを起動できません。";
    Entry("once", 3, 0);
    Entry("hourly", 5, 1)->IntervalType = 1;
    Top().Timer1Timer(); // both go to the popup: handed over, not launched
    Entry("lone", 2, 0);
    app->Context().frmPopup->lbUrlList->clear();
    Top().Timer1Timer();
    ASSERT_EQ(Launched(), std::vector<std::string>{"http://example.com/lone"});
    for (int minute = 0; minute < 5; ++minute) {
        clock.Advance(kMinute);
        Top().Timer1Timer();
    }
    EXPECT_EQ(launcher.launches.size(), 1u) << "a page that did not open is not tried again";

    Stop();
    launcher.failure.clear();
    launcher.launches.clear();
    Start();
    Top().BrowserPath = "\"/usr/bin/web\"";
    Top().Timer1Timer();
    Top().Timer1Timer();
    EXPECT_TRUE(launcher.launches.empty()) << "it waits for the user, armed but not due";
    ASSERT_EQ(PopupKeys(), std::vector<std::string>{"lone"});
    TfrmPopup& popup = *app->Context().frmPopup;
    popup.lbUrlList->SetItemIndex(0);
    popup.mmExecute->trigger();
    Top().Timer1Timer();
    EXPECT_EQ(Launched(), std::vector<std::string>{"http://example.com/lone"});
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.GetUrl("lone")->Active(), 0);
    EXPECT_EQ(saved.GetUrl("once")->Active(), 0);
}

// Opened from the list by hand, or removed from it, the entry is done: retired or re-armed
// from then on, and saved so.
TEST_F(DispatcherTest, WaitingPageOpenedOrRemovedFromTheListFiresItsEntry) {
    launcher.failure = "ブラウザを起動できません。";
    TUrl* hourly = Entry("hourly", 3, 1);
    hourly->IntervalType = 1;
    hourly->Interval = 1;
    Top().Timer1Timer();
    ASSERT_EQ(PopupKeys(), std::vector<std::string>{"hourly"});
    EXPECT_DOUBLE_EQ(hourly->GetNextTime(), now - 3 * kMinute);

    launcher.failure.clear();
    TfrmPopup& popup = *app->Context().frmPopup;
    popup.lbUrlList->SetItemIndex(0);
    popup.mmExecute->trigger();
    EXPECT_TRUE(PopupKeys().empty());
    EXPECT_NEAR(hourly->GetNextTime(), now + 1.0 / 24, 1e-9);
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_NEAR(saved.GetUrl("hourly")->GetNextTime(), now + 1.0 / 24, 1e-9);

    launcher.failure = "ブラウザを起動できません。";
    TUrl* once = Entry("once", 1, 0);
    Top().Timer1Timer();
    ASSERT_EQ(PopupKeys(), std::vector<std::string>{"once"});
    popup.lbUrlList->SetItemIndex(0);
    popup.mmDel->trigger();
    EXPECT_EQ(once->Active(), 0);
    TUrlList savedAgain(clock);
    savedAgain.LoadUrlFile(UrlDat());
    EXPECT_EQ(savedAgain.GetUrl("once")->Active(), 0);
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
    std::filesystem::remove_all(paths.DataFolder());
    WriteFile(paths.DataFolder(), "a file where the folder should be");
    Top().Timer1Timer();
    EXPECT_EQ(launcher.launches.size(), 1u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(app->Context().frmMain->isEnabled());
    EXPECT_EQ(Top().UrlList->GetUrl("once")->Active(), 0);
    std::filesystem::remove(paths.DataFolder());
    std::filesystem::create_directories(paths.DataFolder());
}

// A box raised by a pass does not wait for its answer: a box left up overnight holds back no
// page. A save that fails again updates the box that is up instead of adding another.
TEST_F(DispatcherTest, MessageBoxesDoNotHoldUpTheDispatcher) {
    Entry("once", 3, 0);
    std::filesystem::remove_all(paths.DataFolder());
    WriteFile(paths.DataFolder(), "a file where the folder should be");
    Top().Timer1Timer();
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_TRUE(dialogs.notices.count(NoticeKind::SaveFailed));

    Entry("half a minute later", -0.5, 0);
    clock.Advance(0.5 * kMinute + 1.0 / 86400);
    Top().WakeTimerTimeout();
    EXPECT_EQ(Launched(), (std::vector<std::string>{"http://example.com/once",
                                                    "http://example.com/half a minute later"}));
    EXPECT_EQ(dialogs.notices.size(), 1u);
    EXPECT_TRUE(app->Context().frmMain->isEnabled());
    for (const auto& box : dialogs.shown) {
        EXPECT_EQ(box.notice, NoticeKind::SaveFailed) << box.text.toStdString();
    }

    std::filesystem::remove(paths.DataFolder());
    std::filesystem::create_directories(paths.DataFolder());
    Top().Timer1Timer();
    Top().UrlList->AddKey("stored");
    ASSERT_TRUE(Top().SaveUrls());
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.GetUrl("half a minute later")->Active(), 0);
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

// An editor closed with its input dropped opens clean, with the list as it is now.
TEST_F(DispatcherTest, DoubleClickOpensAClosedEditorCleanWithTheListAsItIsNow) {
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
    dialogs.answers = {MessageAnswer::No};
    editor.close();
    ASSERT_EQ(dialogs.shown.size(), 1u);

    Top().UrlList->AddKey("c");
    tray.OnDoubleClick();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.FChanged);
    EXPECT_EQ(editor.lbUrlList->count(), 3);
    EXPECT_EQ(editor.lbUrlList->CurrentRow(), -1);
    EXPECT_TRUE(editor.edUrl->text().isEmpty());
    EXPECT_FALSE(editor.edUrl->isEnabled());
    EXPECT_EQ(Top().UrlList->GetUrl("a")->Url, "http://example.com/a");
}

} // namespace
} // namespace pagebell::test
