/*
 * Checks the first-run banner from its arithmetic up to the running program. Two tables of plain
 * values cover PlanGlide, whose result holds the steps, nudges and text that take the banner to
 * the taskbar, and TaskbarFromScreen, which derives the taskbar from a screen's full and usable
 * areas. The Banner fixture then starts the program, fires the timer slot by hand and follows the
 * banner through thanks, question, install dialog and glide. Order matters there: StartAs() comes
 * first, then Tick(), then the click under test.
 */
#include "forms/Kanban.h"
#include "forms/KanbanGlide.h"
#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "forms/WhileInstallShown.h"
#include "shell/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell {

// GoogleTest finds this by argument-dependent lookup, so it stands outside the test and unnamed
// namespaces. Without it a failed comparison would print the raw bytes of the rectangle.
void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height
         << "}";
}

namespace test {
namespace {

const QString kThanks = QStringLiteral("Pagebellのご利用ありがとうございます。");
const QString kQuestion = QStringLiteral("お気に入りの登録を行いますか？");
const QString kPointsDown = QStringLiteral("通常はここのアイコンを右クリックして追加します。↓");

struct GlideCase {
    const char* name;
    TaskbarPosition taskbar;
    QSize screen;
    QRect banner;
    QPoint end;
    QString text;
};

class BannerGlide : public testing::TestWithParam<GlideCase> {};

// End() gives where the whole glide stops, which need not be the exact target, because the nudges
// are whole pixels on a whole-number period. In the Bottom row x ends at 167 + 100 + 100 = 367, 32
// past the distance of 168, and y at 341 + 300 + 13 = 654, 1 past 312. The table pins these
// overshoots.
TEST_P(BannerGlide, EndsBesideTheNotificationArea) {
    const GlideCase& c = GetParam();
    const Glide glide = PlanGlide(c.taskbar, c.screen, c.banner);
    EXPECT_EQ(glide.End(c.banner.topLeft()), c.end);
    EXPECT_EQ(glide.text, c.text);
}

// A banner of 689 by 85 centred on 1024 by 768: (1024 - 689) / 2 = 167 and (768 - 85) / 2 = 341,
// both rounded down.
const QRect kCentred{167, 341, 689, 85};

INSTANTIATE_TEST_SUITE_P(
    Taskbars, BannerGlide,
    testing::Values(
        // dX 168: 1 a step and a nudge on every step; dY 312: 3 a step and 13 nudges.
        GlideCase{"Bottom",
                  {TaskbarPosition::kBottom, {0, 738, 1024, 30}},
                  {1024, 768},
                  kCentred,
                  {367, 654},
                  kPointsDown},
        // dX -107: -1 a step, period -14, so eight nudges of -1.
        GlideCase{"Left",
                  {TaskbarPosition::kLeft, {0, 0, 60, 768}},
                  {1024, 768},
                  kCentred,
                  {59, 691},
                  QStringLiteral("←通常はここのアイコンを右クリックして追加します。")},
        GlideCase{"Top",
                  {TaskbarPosition::kTop, {0, 0, 1024, 30}},
                  {1024, 768},
                  kCentred,
                  {367, 29},
                  QStringLiteral("通常はここのアイコンを右クリックして追加します。↑")},
        GlideCase{"Right",
                  {TaskbarPosition::kRight, {994, 0, 30, 768}},
                  {1024, 768},
                  kCentred,
                  {317, 691},
                  QStringLiteral("通常はここのアイコンを右クリックして追加します。→")},
        // A multiple of 100 on both axes: no nudges, exactly the distance.
        GlideCase{"ExactHundreds",
                  {TaskbarPosition::kBottom, {0, 726, 1156, 30}},
                  {1156, 756},
                  {167, 341, 689, 85},
                  {467, 641},
                  kPointsDown},
        // No panel reads as a left panel with every edge at 0.
        GlideCase{"NoTaskbar",
                  {},
                  {1024, 768},
                  kCentred,
                  {-33, 691},
                  QStringLiteral("←通常はここのアイコンを右クリックして追加します。")}),
    [](const testing::TestParamInfo<GlideCase>& row) { return row.param.name; });

// Steps count from 0, and a nudge falls where the step number divides by the period. With yPeriod
// 8 that is 0, 8, up to 96, which makes the 13 nudges of the Bottom row.
TEST(BannerGlideSteps, NudgesFallOnEveryPeriodthStep) {
    const Glide glide =
        PlanGlide({TaskbarPosition::kBottom, {0, 738, 1024, 30}}, {1024, 768}, kCentred);
    EXPECT_EQ(glide.dx, 1);
    EXPECT_EQ(glide.xPeriod, 1);
    EXPECT_EQ(glide.dy, 3);
    EXPECT_EQ(glide.yPeriod, 8);
    // Step 8 moves y by 3 + 1 = 4 and step 9 by 3 alone, while x has period 1 and moves 1 + 1 = 2
    // both times.
    EXPECT_EQ(glide.Step({0, 0}, 8), QPoint(2, 4));
    EXPECT_EQ(glide.Step({0, 0}, 9), QPoint(2, 3));
    const Glide left = PlanGlide({TaskbarPosition::kLeft, {0, 0, 60, 768}}, {1024, 768}, kCentred);
    // A negative period goes with a leftward move: the nudge is then -1, so step 14 gives -1 - 1 =
    // -2 and step 15 only -1.
    EXPECT_EQ(left.xPeriod, -14);
    EXPECT_EQ(left.Step({0, 0}, 14).x(), -2);
    EXPECT_EQ(left.Step({0, 0}, 15).x(), -1);
}

struct ScreenCase {
    const char* name;
    ScreenRect geometry;
    ScreenRect available;
    int edge;
    ScreenRect rect;
};

class TaskbarFromScreenCase : public testing::TestWithParam<ScreenCase> {};

// The strip is the part of geometry that available leaves out, at full screen length. Two panels
// of 24 above and 768 - 728 = 40 below yield the lower one. Without a strip the edge is 0, the
// same as for a left panel, so only the empty rectangle tells the two apart.
TEST_P(TaskbarFromScreenCase, IsTheStripKeptFromWindows) {
    const ScreenCase& c = GetParam();
    const TaskbarPosition found = TaskbarFromScreen(c.geometry, c.available);
    EXPECT_EQ(found.edge, c.edge);
    EXPECT_EQ(found.rect, c.rect);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TaskbarFromScreenCase,
    testing::Values(
        ScreenCase{"Bottom", {0, 0, 1024, 768}, {0, 0, 1024, 738}, 3, {0, 738, 1024, 30}},
        ScreenCase{"Top", {0, 0, 1024, 768}, {0, 28, 1024, 740}, 1, {0, 0, 1024, 28}},
        ScreenCase{"Left", {0, 0, 1024, 768}, {60, 0, 964, 768}, 0, {0, 0, 60, 768}},
        ScreenCase{"Right", {0, 0, 1024, 768}, {0, 0, 994, 768}, 2, {994, 0, 30, 768}},
        ScreenCase{
            "TwoPanelsTakeTheWider", {0, 0, 1024, 768}, {0, 24, 1024, 704}, 3, {0, 728, 1024, 40}},
        ScreenCase{"None", {0, 0, 1024, 768}, {0, 0, 1024, 768}, 0, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<ScreenCase>& row) { return row.param.name; });

// The whole program on fake services, up to the banner's one tick.
class Banner : public testing::Test, public AppFixture {
protected:
    // A saved, empty list is what makes a run count as a later one, so it must be on disk before
    // Start(). The banner's overrides go through app and therefore follow Start(), but must
    // precede the first tick. LocateTaskbar is replaced so that the glide does not depend on the
    // desktop running the test.
    void StartAs(bool firstRun) {
        if (!firstRun) {
            TUrlList(clock).SaveUrlFile(UrlDat());
        }
        associations.browser = "/usr/share/applications/browser.desktop";
        Start();
        Kanban().ThanksMs = 0;
        Kanban().LocateTaskbar = [] {
            return TaskbarPosition{TaskbarPosition::kBottom, {0, 570, 800, 30}};
        };
    }
    void TearDown() override { Stop(); }

    TfrmKanban& Kanban() { return *app->Context().frmKanban; }
    TfrmMain& Editor() { return *app->Context().frmMain; }
    TfrmInstall& Install() { return *app->Context().frmInstall; }
    std::filesystem::path Shortcut() { return paths.StartupFolder() / "Pagebell.desktop"; }

    // The tick, then the thanks' time.
    void Tick() {
        // The slot is called directly rather than waiting for Timer1. With ThanksMs at 0, one
        // round of events is then enough to bring up the question; a longer time needs the loop
        // used in the first-run test.
        Kanban().Timer1Timer();
        QApplication::processEvents();
    }
    void Favourite(const std::string& name, const std::string& url) {
        WriteFile(paths.FavoritesFolder() / name, "[InternetShortcut]\nURL=" + url + "\n");
    }
    // The Startup items as both menus show them: true when only the delete items are offered.
    void ExpectStartupItemsFor(bool shortcutExists) {
        EXPECT_EQ(Editor().mmRegist->isVisible(), !shortcutExists);
        EXPECT_EQ(Editor().mmSDel->isVisible(), shortcutExists);
        EXPECT_EQ(Top().mmRegist->isVisible(), !shortcutExists);
        EXPECT_EQ(Top().mmSDel->isVisible(), shortcutExists);
    }
};

TEST_F(Banner, LaterRunsNeverShowItButFindTheBrowserAndSetTheStartupItems) {
    StartAs(false);
    Tick();
    EXPECT_FALSE(Kanban().isVisible());
    EXPECT_EQ(Top().GetBrowserPath(), "\"/usr/share/applications/browser.desktop\"");
    EXPECT_FALSE(std::filesystem::exists(Shortcut()));
    ExpectStartupItemsFor(false);
    EXPECT_FALSE(Kanban().Timer1->isActive());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Banner, FirstRunRegistersWithoutAskingThanksThenAsks) {
    StartAs(true);
    // A real delay keeps the thanks on show long enough to check the state before the question. It
    // must be set before the tick that starts the wait.
    Kanban().ThanksMs = 200;
    Kanban().Timer1Timer();
    EXPECT_TRUE(Kanban().isVisible());
    EXPECT_EQ(Kanban().Message(), kThanks);
    EXPECT_FALSE(Kanban().btOk->isVisible());
    EXPECT_FALSE(Kanban().btClose->isVisible());
    EXPECT_TRUE(std::filesystem::exists(Shortcut()));
    EXPECT_TRUE(dialogs.shown.empty());
    ExpectStartupItemsFor(true);

    // The thanks stand on a timer, so the program's events go on meanwhile.
    QElapsedTimer waited;
    waited.start();
    // The limit of 5000 ends the loop if the question never comes, so the test fails instead of
    // hanging.
    while (Kanban().Message() == kThanks && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // The bound lies below the 200 set above because the stopwatch starts only after the tick and
    // the checks, and timers may fire slightly early.
    EXPECT_GE(waited.elapsed(), 150);
    EXPECT_EQ(Kanban().Message(), kQuestion);
    EXPECT_TRUE(Kanban().btOk->isVisible());
    EXPECT_TRUE(Kanban().btClose->isVisible());
}

TEST_F(Banner, ClosingIsRefusedUntilTheBannerClosesItself) {
    StartAs(true);
    Tick();
    // close() returns false when the close event is refused. btCloseClick() gets through because
    // AllowClose is set on that path.
    EXPECT_FALSE(Kanban().close());
    EXPECT_TRUE(Kanban().isVisible());
    Kanban().btCloseClick();
    EXPECT_FALSE(Kanban().isVisible());
    EXPECT_TRUE(Kanban().AllowClose);
}

TEST_F(Banner, YesThenCancelGlidesAtOnce) {
    StartAs(true);
    Favourite("Alpha.url", "http://alpha/");
    Tick();
    int bannerTopDuringInstall = 0;
    // btOkClick() does not return until the install dialog is done, so the banner's state during
    // the dialog can only be read inside this callback. The values are captured there and compared
    // afterwards.
    WhileInstallShown user(Install(), [&](TfrmInstall& dialog) {
        bannerTopDuringInstall = Kanban().y();
        EXPECT_EQ(Kanban().Message(),
                  QStringLiteral("Pagebellに登録したいURLにチェックを入れてください。"));
        EXPECT_FALSE(Kanban().btOk->isVisible());
        EXPECT_FALSE(Kanban().btClose->isVisible());
        dialog.reject();
    });
    const QRect before = Kanban().geometry();
    const int installTop = Install().frameGeometry().top();
    Kanban().btOkClick();

    EXPECT_EQ(user.shown, 1);
    // The banner sits directly above the dialog: its own height of 85 plus a gap of 5 puts its top
    // 90 over the dialog's.
    EXPECT_EQ(bannerTopDuringInstall, installTop - 85 - 5);
    EXPECT_FALSE(Kanban().isVisible());
    const QRect above(before.left(), installTop - 90, before.width(), before.height());
    // The glide starts from the place above the dialog, not from where the banner stood before the
    // click, so the expected end is planned from that rectangle.
    const Glide glide = PlanGlide(Kanban().LocateTaskbar(),
                                  QGuiApplication::primaryScreen()->geometry().size(), above);
    EXPECT_EQ(Kanban().pos(), glide.End(above.topLeft()));
    EXPECT_EQ(Kanban().Message(), kPointsDown);
    // The banner is hidden by now, so isVisible() would be false for any child; isVisibleTo()
    // reads the image's own state.
    EXPECT_TRUE(Kanban().Image1->isVisibleTo(&Kanban()));
    // The glide's 100 steps sleep 50 each, and 2000 / 50 = 40 further sleeps have the same length,
    // 140 in all.
    EXPECT_EQ(std::count(pump.sleeps.begin(), pump.sleeps.end(), 50), 100 + 2000 / 50);
    EXPECT_EQ(Top().Urls().Count(), 0);

    Kanban().btOkClick(); // a second はい is ignored
    EXPECT_EQ(user.shown, 1);
}

TEST_F(Banner, YesWithEntriesInstalledLeavesOnlyCloseAndTheEditorsText) {
    StartAs(true);
    Favourite("Alpha.url", "http://alpha/");
    Tick();
    WhileInstallShown user(Install(), [&](TfrmInstall& dialog) {
        dialog.clbUrlList->SetChecked(0, true);
        dialog.ybInstallBtnClick();
    });
    Kanban().btOkClick();
    EXPECT_EQ(user.shown, 1);
    EXPECT_EQ(Top().Urls().Count(), 1);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_TRUE(Kanban().isVisible());
    EXPECT_EQ(Kanban().Message(), QStringLiteral("時間を設定して確定ボタンを押します。"));
    EXPECT_TRUE(Kanban().btClose->isVisible());
    EXPECT_FALSE(Kanban().btOk->isVisible());
    EXPECT_TRUE(pump.sleeps.empty()); // no glide yet

    Kanban().btClose->click();
    EXPECT_FALSE(Kanban().isVisible());
    // Both buttons must be hidden in their own right, not merely because the closed banner hides
    // its children.
    EXPECT_FALSE(Kanban().btClose->isVisibleTo(&Kanban()));
    EXPECT_FALSE(Kanban().btOk->isVisibleTo(&Kanban()));
}

} // namespace
} // namespace test
} // namespace pagebell
