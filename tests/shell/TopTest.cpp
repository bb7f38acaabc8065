#include "controls/GlimButton.h"
#include "forms/Install.h"
#include "forms/Kanban.h"
#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/AppFixture.h"
#include "shell/PendingWaits.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

class ResidentFormTest : public testing::Test, public AppFixture {};

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        captions << action->text();
        if (action->menu()) {
            for (const QAction* sub : action->menu()->actions()) {
                captions << "  " + sub->text();
            }
        }
    }
    return captions;
}

TEST_F(ResidentFormTest, FirstRunInAnEmptyFolderEndsWithAnEmptyUrlDat) {
    Start();
    EXPECT_TRUE(Top().FirstRun);
    EXPECT_EQ(Top().UrlList->Count(), 0);
    EXPECT_TRUE(tray.IsShown());
    EXPECT_EQ(tray.tip, "Pagebell");
    EXPECT_EQ(tray.menu, Top().PopupMenu1);
    EXPECT_EQ(Captions(tray.menu),
              (QStringList{"URLリストの表示(&V)", "イベント情報(&I)", "ｽﾀｰﾄｱｯﾌﾟ(&S)", "  作成(&R)",
                           "  削除(&D)", "お気に入りの追加(&F)", "URLの追加(&U)", "終了(&E)"}));
    EXPECT_FALSE(std::filesystem::exists(UrlDat()));

    Top().mnuEnd->trigger();
    EXPECT_EQ(closeRequests, 1);
    Stop();
    EXPECT_EQ(ReadFile(UrlDat()), "\x32\0\0\0\0\0\0\0"s);
    EXPECT_EQ(tray.removes, 1);

    Start();
    EXPECT_FALSE(Top().FirstRun);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ResidentFormTest, EntriesSurviveARestart) {
    Start();
    TUrl* entry = Top().UrlList->AddKey("news");
    entry->Url = "http://news.example/";
    entry->SetActive(1);
    entry->SetNextTime(40000.5);
    Stop();
    Start();
    ASSERT_EQ(Top().UrlList->Count(), 1);
    EXPECT_EQ(Top().UrlList->UrlAt(0)->Url, "http://news.example/");
    EXPECT_EQ(Top().UrlList->UrlAt(0)->GetNextTime(), 40000.5);
}

TEST_F(ResidentFormTest, DamagedUrlDatIsMovedAsideAndNeverOverwritten) {
    // One whole record, then a second one cut short.
    TUrlList list(clock);
    list.AddKey("kept")->Url = "http://kept.example/";
    list.AddKey("lost");
    list.SaveUrlFile(UrlDat());
    const std::string whole = ReadFile(UrlDat());
    const std::string damaged = whole.substr(0, whole.size() - 10);
    WriteFile(UrlDat(), damaged);

    Start();
    EXPECT_FALSE(Top().FirstRun);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& shown = dialogs.shown[0];
    EXPECT_EQ(shown.caption, "Pagebell");
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    EXPECT_THAT(shown.text.toStdString(), HasSubstr(UrlDat().string()));
    ASSERT_FALSE(Top().DamagedFilePath.empty());
    EXPECT_THAT(shown.text.toStdString(), HasSubstr(Top().DamagedFilePath.string()));
    EXPECT_EQ(Top().DamagedFilePath.filename().string().rfind("url.dat.damaged-20261217-0900", 0),
              0u);
    EXPECT_EQ(Top().UrlList->Count(), 1);
    const auto aside = Top().DamagedFilePath;

    Stop();
    EXPECT_EQ(ReadFile(aside), damaged);
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.UrlAt(0)->Url, "http://kept.example/");
}

// A notification area that is missing at start is given a minute to come.
constexpr int kTrayWait = 60000;

// At login the panel often comes a little after the program: an icon added within the wait
// needs no word, and the wait's end says nothing either.
TEST_F(ResidentFormTest, NotificationAreaThatComesWithinTheWaitNeedsNoWord) {
    tray.available = false;
    const std::vector<PendingWait> before = PendingWaits();
    Start();
    QApplication::processEvents();
    EXPECT_FALSE(tray.IsShown());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text.toStdString();
    const std::vector<PendingWait> wait = WaitsBegunSince(before, kTrayWait);
    ASSERT_EQ(wait.size(), 1u) << "no minute's wait for the notification area";

    tray.available = true;
    Top().RetryTrayIcon();
    EXPECT_TRUE(tray.IsShown());
    EXPECT_EQ(tray.menu, Top().PopupMenu1);
    EndWait(wait[0]);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(closeRequests, 0);
}

// A session without any notification area: the program goes on opening pages, and says so
// once, when the wait is over.
TEST_F(ResidentFormTest, NotificationAreaThatNeverAppearsLeavesTheProgramRunning) {
    tray.available = false;
    const std::vector<PendingWait> before = PendingWaits();
    Start();
    QApplication::processEvents();
    for (int i = 0; i < 1000; ++i) { // well over an hour of retries
        Top().RetryTrayIcon();
    }
    EXPECT_TRUE(dialogs.shown.empty());
    const std::vector<PendingWait> wait = WaitsBegunSince(before, kTrayWait);
    ASSERT_EQ(wait.size(), 1u) << "no minute's wait for the notification area";
    EndWait(wait[0]);
    Top().TrayWaitOver();
    EXPECT_EQ(closeRequests, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), HasSubstr("通知領域"));
    EXPECT_THAT(dialogs.shown[0].text.toStdString(),
                HasSubstr("もう一度起動するとエディタが開きます"));

    Armed("due", "https://example.com/", clock.Now() - kOneHour);
    Top().Timer1Timer();
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_FALSE(tray.IsShown());
}

// The icon goes to each of the program's windows, never to the whole application: that would
// reach the tray icon's own window too, which then draws every size of it for the display.
TEST_F(ResidentFormTest, EachWindowCarriesTheTrayIconAndTheApplicationNone) {
    Start();
    ASSERT_FALSE(tray.icon.isNull());
    const TApp& context = app->Context();
    const QWidget* forms[] = {context.frmMain, context.frmPopup, context.frmInstall,
                              context.frmKanban};
    for (const QWidget* form : forms) {
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowIcon().cacheKey(), tray.icon.cacheKey())
            << form->metaObject()->className();
    }
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull());
}

TEST_F(ResidentFormTest, UrlListViewItemFollowsThePopupListWithoutTheMenuOpening) {
    Start();
    TUrl entry(clock);
    entry.KeyName = "waiting";
    app->Context().frmPopup->AddUrl(&entry);
    EXPECT_TRUE(Top().mmUrlView->isVisible());
    app->Context().frmPopup->lbUrlList->setCurrentRow(0);
    app->Context().frmPopup->mmDelClick();
    EXPECT_FALSE(Top().mmUrlView->isVisible());
}

// The program makes the editor's, the popup's and the install dialog's controls when they are
// first needed, so a resident program that only ticks keeps neither their widgets nor fonts.
TEST_F(ResidentFormTest, FormsMakeTheirControlsWhenFirstNeeded) {
    Start(Controls::WhenFirstNeeded);
    const TApp& context = app->Context();
    const auto armed = [&](const char* key, double at) {
        Armed(key, "https://example.com/"s + key, at);
    };
    armed("later", clock.Now() + 1);
    Top().Timer1Timer();
    tray.RightClick();
    EXPECT_EQ(context.frmMain->lbUrlList, nullptr);
    EXPECT_EQ(context.frmPopup->lbUrlList, nullptr);
    EXPECT_EQ(context.frmInstall->clbUrlList, nullptr);
    EXPECT_FALSE(Top().mmUrlView->isVisible());

    armed("first", clock.Now() - kOneHour);
    armed("second", clock.Now() - kOneHour);
    Top().Timer1Timer(); // two due: they go to the popup
    EXPECT_THAT(PopupKeys(), testing::ElementsAre("second", "first"));
    EXPECT_TRUE(context.frmPopup->isVisible());
    EXPECT_TRUE(Top().mmUrlView->isVisible());
    EXPECT_EQ(context.frmMain->lbUrlList, nullptr);

    Top().TrayDoubleClick();
    ASSERT_NE(context.frmMain->lbUrlList, nullptr);
    EXPECT_TRUE(context.frmMain->isVisible());
    EXPECT_EQ(context.frmMain->lbUrlList->count(), 3);
    EXPECT_EQ(context.frmInstall->clbUrlList, nullptr);
}

TEST_F(ResidentFormTest, UrlListViewItemIsHiddenWhileThePopupListsNothing) {
    Start();
    tray.RightClick();
    EXPECT_FALSE(Top().mmUrlView->isVisible());
}

// イベント情報 reads its file beside url.dat: both its tray item and the editor's button are
// shown only while the file is there, looked at each time the menu opens or the editor is
// shown. The editor's controls are made only as it first opens.
TEST_F(ResidentFormTest, EventInfoCommandsFollowTheInfoFile) {
    Start(Controls::WhenFirstNeeded);
    TfrmMain& editor = *app->Context().frmMain;
    const std::filesystem::path infoFile = paths.DataFolder() / "info.pb";
    const struct {
        bool file;
        bool editorClosedFirst; // shown anew, or brought forward while open
    } steps[] = {{false, true}, {true, true}, {false, false}, {true, false}, {false, true}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].file) {
            WriteFile(infoFile, "event,https://events.example/\r\n");
        } else {
            std::filesystem::remove(infoFile);
        }
        tray.RightClick();
        EXPECT_EQ(Top().mmWeb->isVisible(), steps[i].file) << i;
        if (steps[i].editorClosedFirst) {
            editor.close();
        }
        Top().TrayDoubleClick();
        ASSERT_NE(editor.ybWeb, nullptr);
        EXPECT_EQ(editor.ybWeb->isVisible(), steps[i].file) << i;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace pagebell::test
