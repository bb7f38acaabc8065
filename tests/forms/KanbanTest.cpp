/*
 * Tests the banner of the first run, from the arithmetic that places it up to the whole program on
 * fake services. The table tests call the planning functions with plain rectangles: finding the
 * panel, gliding to a place beside the tray icon, and keeping clear of the editor's bars. The
 * Banner tests start the program through StartAs, call the timer's handler themselves through
 * Tick, and then answer the banner's question or close it. Where the panel and the icon are is put
 * in through LocateTaskbar and LocateIcon, so the results do not hang on the desktop that runs the
 * tests.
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
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell {

// GoogleTest finds this through the argument's namespace, so it has to stay in pagebell, outside
// test. Without it a failed comparison would print the rectangle's raw bytes.
void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height
         << "}";
}

namespace test {
namespace {

// The arrow's place in the text is part of what is expected: a downward arrow comes at the end, or
// at the start when the icon is near the left of the screen.
const QString kThanks = QStringLiteral("Pagebellのご利用ありがとうございます。");
const QString kQuestion = QStringLiteral("お気に入りの登録を行いますか？");
const QString kPointsDown = QStringLiteral("通常はここのアイコンを右クリックして追加します。↓");
const QString kPointsDownFromTheLeft =
    QStringLiteral("↓通常はここのアイコンを右クリックして追加します。");
const QString kPointsUp = QStringLiteral("通常はここのアイコンを右クリックして追加します。↑");
const QString kPointsLeft = QStringLiteral("←通常はここのアイコンを右クリックして追加します。");
const QString kPointsRight = QStringLiteral("通常はここのアイコンを右クリックして追加します。→");

const QRect kScreen{0, 0, 1024, 768};
// The 689 by 85 banner in the middle of kScreen: (1024 - 689) / 2 gives 167 and (768 - 85) / 2
// gives 341, both rounded down.
const QRect kCentred{167, 341, 689, 85};

// A banner whose message puts a leading arrow 20 pixels in from its left edge and a trailing
// one 20 pixels in from its right, both on the line 36 pixels down.
QPoint FixedArrow(const QString&, const Pointer& pointer) {
    return {pointer.leads ? 20 : kCentred.width() - 20, 36};
}

// One desktop and the banner expected on it. An empty taskbar or icon means that it could not be
// found, and available equals the whole screen when no work area is known. end is the banner's top
// left corner.
struct GlideCase {
    const char* name;
    TaskbarPosition taskbar;
    QRect available;
    QRect icon;
    QPoint end;
    QString text;
};

class BannerGlide : public testing::TestWithParam<GlideCase> {};

TEST_P(BannerGlide, EndsOnTheScreenBesideTheIconWithTheArrowTowardIt) {
    const GlideCase& c = GetParam();
    // FixedArrow stands in for measuring the drawn message, so the expected places do not depend
    // on the fonts of the machine.
    const IconPlace place{kScreen, c.available, c.taskbar, c.icon};
    const Glide glide = PlanGlide(place, kCentred, FixedArrow);
    EXPECT_EQ(glide.to, c.end);
    EXPECT_EQ(glide.text, c.text);
    const QRect end(glide.to, kCentred.size());
    EXPECT_TRUE(kScreen.contains(end));
    EXPECT_TRUE(UsableArea(place).contains(end));
    // With no panel found there is no rectangle to keep off, and the area checks above are all
    // that applies.
    if (c.taskbar.IsKnown()) {
        const QRect bar = FromScreenRect(c.taskbar.rect);
        EXPECT_FALSE(end.intersects(bar)) << "the banner covers the panel";
    }
    // The rest compares the arrow with the icon, which means nothing when the icon's place is
    // unknown.
    if (c.icon.isEmpty()) {
        return;
    }
    // The arrow stands on the icon's side of the banner and points at it across the gap.
    const QPoint arrow = glide.to + FixedArrow(glide.text, glide.pointer);
    switch (glide.pointer.edge) {
    case TaskbarPosition::kBottom:
        EXPECT_LT(arrow.y(), c.icon.top());
        break;
    case TaskbarPosition::kTop:
        EXPECT_GT(arrow.y(), c.icon.bottom());
        break;
    case TaskbarPosition::kRight:
        EXPECT_LT(arrow.x(), c.icon.left());
        break;
    default:
        EXPECT_GT(arrow.x(), c.icon.right());
        break;
    }
    EXPECT_FALSE(end.intersects(c.icon)) << "the banner covers the icon";
    // Along a top or bottom edge the banner can slide sideways to bring its arrow over the icon;
    // along a side edge it slides up or down. The miss is measured in that direction alone.
    const bool across = glide.pointer.edge == TaskbarPosition::kTop ||
                        glide.pointer.edge == TaskbarPosition::kBottom;
    const int offBy = across ? std::abs(arrow.x() - c.icon.center().x())
                             : std::abs(arrow.y() - c.icon.center().y());
    // A loose bound, for icons too near a corner. With the icon at x 998 its centre is 1009, while
    // the banner stops at 335 and its arrow at 335 + 669 = 1004: 5 pixels off, against 498 from
    // the icon to the middle of the screen.
    const int towardScreenMiddle = across ? std::abs(kScreen.center().x() - c.icon.center().x())
                                          : std::abs(kScreen.center().y() - c.icon.center().y());
    // Exactly over against it, unless that would put the banner off the screen.
    EXPECT_LT(offBy, towardScreenMiddle);
}

// Ends are written as the sums that give them. In the first row the icon's centre is at x 881 and
// a trailing arrow is 689 - 20 = 669 into the banner, so the left edge is 881 - 669 = 212; the top
// is the panel's 736 less the height of 85, which is 651.
INSTANTIATE_TEST_SUITE_P(
    Desktops, BannerGlide,
    testing::Values(
        // trayer without a window manager: no work area, the panel found as a dock window.
        GlideCase{"BottomRightWithoutWorkArea",
                  {TaskbarPosition::kBottom, {864, 736, 160, 32}},
                  kScreen,
                  {870, 740, 24, 24},
                  {881 - 669, 736 - 85},
                  kPointsDown},
        GlideCase{"BottomLeft",
                  {TaskbarPosition::kBottom, {0, 736, 160, 32}},
                  kScreen,
                  {10, 740, 24, 24},
                  {21 - 20, 736 - 85},
                  kPointsDownFromTheLeft},
        GlideCase{"TopRight",
                  {TaskbarPosition::kTop, {864, 0, 160, 32}},
                  kScreen,
                  {870, 4, 24, 24},
                  {881 - 669, 32},
                  kPointsUp},
        // A full-width panel that the window manager keeps from windows.
        GlideCase{"BottomRightWithWorkArea",
                  {TaskbarPosition::kBottom, {0, 738, 1024, 30}},
                  {0, 0, 1024, 738},
                  {950, 741, 24, 24},
                  {961 - 669, 738 - 85},
                  kPointsDown},
        // So near the corner that the arrow cannot reach over it: the banner stops at the edge.
        GlideCase{"IconInTheCorner",
                  {TaskbarPosition::kBottom, {864, 736, 160, 32}},
                  kScreen,
                  {998, 740, 24, 24},
                  {1024 - 689, 736 - 85},
                  kPointsDown},
        // No work area and no panel to be found: the icon alone, and the edge it is nearest.
        GlideCase{"IconOnlyNoWorkArea",
                  {},
                  kScreen,
                  {980, 740, 24, 24},
                  {991 - 669, 740 - 85},
                  kPointsDown},
        GlideCase{"Left",
                  {TaskbarPosition::kLeft, {0, 0, 60, 768}},
                  {60, 0, 964, 768},
                  {18, 700, 24, 24},
                  {60, 711 - 36},
                  kPointsLeft},
        GlideCase{"Right",
                  {TaskbarPosition::kRight, {994, 0, 30, 768}},
                  {0, 0, 994, 768},
                  {997, 300, 24, 24},
                  {994 - 689, 311 - 36},
                  kPointsRight},
        // A panel known, the icon not (a StatusNotifierItem panel): the panel's right end.
        GlideCase{"PanelWithoutIcon",
                  {TaskbarPosition::kBottom, {0, 738, 1024, 30}},
                  {0, 0, 1024, 738},
                  {},
                  {1024 - 689, 738 - 85},
                  kPointsDown},
        GlideCase{"NothingKnown", {}, kScreen, {}, {1024 - 689, 768 - 85}, kPointsDown}),
    [](const testing::TestParamInfo<GlideCase>& row) { return row.param.name; });

// The way is 45 pixels across and 310 down. Step counts from zero and its first result has already
// moved, so the last step, kSteps - 1, has to land on the end itself with no rounding left over.
TEST(BannerGlideSteps, EqualStepsEndExactlyThere) {
    Glide glide;
    glide.from = {167, 341};
    glide.to = {212, 651};
    EXPECT_EQ(glide.Step(Glide::kSteps - 1), glide.to);
    // The fiftieth step is half of the way, with the division rounded down: 167 + 22 and 341 +
    // 155, which is (189, 496).
    EXPECT_EQ(glide.Step(49), QPoint(167 + 45 / 2, 341 + 310 / 2));
    QPoint before = glide.from;
    for (int step = 0; step < Glide::kSteps; ++step) {
        const QPoint at = glide.Step(step);
        // Across, 45 pixels are fewer than the steps, so some steps keep the same x. Down, there
        // are about three pixels a step, so y has to grow each time.
        EXPECT_GE(at.x(), before.x());
        EXPECT_GT(at.y(), before.y());
        before = at;
    }
}

// editor is the window with its frame. barsBottom is the screen y where its menu bar ends, not a
// height. at is the banner's expected top left corner.
struct ClearCase {
    const char* name;
    QRect editor;
    int barsBottom;
    QPoint at;
};

class BannerClearOfEditor : public testing::TestWithParam<ClearCase> {};

TEST_P(BannerClearOfEditor, LeavesTheTitleAndMenuBarsFree) {
    const ClearCase& c = GetParam();
    const QRect area(0, 0, 1024, 738);
    // The last argument is the gap to keep, 5 pixels, which the expected places below include.
    const QPoint at = ClearOf(c.editor, c.barsBottom, kCentred.size(), area, 5);
    EXPECT_EQ(at, c.at);
    const QRect banner(at, kCentred.size());
    EXPECT_TRUE(area.contains(banner));
    // Just the strip from the frame's top to the end of the menu bar has to stay free. The banner
    // may cover the rest of the editor, as it does in the case of the tall one.
    EXPECT_FALSE(
        banner.intersects(QRect(c.editor.topLeft(), QPoint(c.editor.right(), c.barsBottom))));
}

// The banner is centred on the editor: 200 + 313 - 344 = 169. Above needs 85 + 5 pixels, so an
// editor at y 40 sends it below, to 555. Below the tall one it would start at 725 and pass the
// area's end at 738, so it goes under the bars, to 96. For the editor at -100 centring gives -131,
// which is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Editors, BannerClearOfEditor,
    testing::Values(
        // The editor in the middle of the screen with its frame (Xfce's title bar): above it.
        ClearCase{"Above", {200, 140, 627, 510}, 140 + 50, {200 + 313 - 344, 140 - 5 - 85}},
        ClearCase{"BelowWhenNoRoomAbove", {200, 40, 627, 510}, 90, {169, 40 + 510 + 5}},
        // Taller than the screen leaves room for: under its menu bar.
        ClearCase{"UnderTheBarsOfATallEditor", {200, 40, 627, 680}, 90, {169, 96}},
        ClearCase{"KeptOnTheScreenBesideAnEditorAtTheLeft",
                  {-100, 300, 627, 300},
                  350,
                  {0, 300 - 5 - 85}}),
    [](const testing::TestParamInfo<ClearCase>& row) { return row.param.name; });

// window is the dock window's rectangle on a 1024 by 768 screen, and edge the side of the screen
// it is expected to belong to.
struct WindowCase {
    const char* name;
    ScreenRect window;
    int edge;
};

class TaskbarFromWindowCase : public testing::TestWithParam<WindowCase> {};

TEST_P(TaskbarFromWindowCase, IsTheEdgeItLiesAlong) {
    const WindowCase& c = GetParam();
    const TaskbarPosition found = TaskbarFromWindow({0, 0, 1024, 768}, c.window);
    EXPECT_EQ(found.edge, c.edge);
    // The window's own rectangle has to come back unchanged: a short panel is not stretched to the
    // length of its edge.
    EXPECT_EQ(found.rect, c.window);
}

// A panel in a corner touches two edges, and the one it lies along wins: 160 by 32 in the bottom
// right corner belongs to the bottom, not to the right.
INSTANTIATE_TEST_SUITE_P(
    Docks, TaskbarFromWindowCase,
    testing::Values(WindowCase{"BottomRightCorner", {864, 736, 160, 32}, TaskbarPosition::kBottom},
                    WindowCase{"BottomLeftCorner", {0, 736, 160, 32}, TaskbarPosition::kBottom},
                    WindowCase{"TopRightCorner", {864, 0, 160, 32}, TaskbarPosition::kTop},
                    WindowCase{"FullWidthTop", {0, 0, 1024, 24}, TaskbarPosition::kTop},
                    WindowCase{"RightSide", {994, 300, 30, 200}, TaskbarPosition::kRight},
                    WindowCase{"LeftSide", {0, 0, 60, 768}, TaskbarPosition::kLeft}),
    [](const testing::TestParamInfo<WindowCase>& row) { return row.param.name; });

TEST(TaskbarFromWindowNone, AnEmptyWindowIsNoPanel) {
    // An empty rectangle sits at 0, 0, against both the left and the top edge, so its lack of size
    // has to be what rules it out.
    EXPECT_FALSE(TaskbarFromWindow({0, 0, 1024, 768}, {}).IsKnown());
}

// geometry is the whole screen and available the part left to windows; rect is the strip between
// them that is taken for the panel.
struct ScreenCase {
    const char* name;
    ScreenRect geometry;
    ScreenRect available;
    int edge;
    ScreenRect rect;
};

class TaskbarFromScreenCase : public testing::TestWithParam<ScreenCase> {};

TEST_P(TaskbarFromScreenCase, IsTheStripKeptFromWindows) {
    const ScreenCase& c = GetParam();
    const TaskbarPosition found = TaskbarFromScreen(c.geometry, c.available);
    EXPECT_EQ(found.edge, c.edge);
    EXPECT_EQ(found.rect, c.rect);
}

// Edges are given as numbers here: 0 left, 1 top, 2 right, 3 bottom. With two panels the strips
// are 24 pixels at the top and 768 - (24 + 704) = 40 at the bottom, so the bottom one is taken.
// With none the edge is 0 as well, the same as for left, and just the empty rectangle tells them
// apart.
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
    // Whether the list file exists decides if this is a first run, so a later run gets an empty
    // one before the start. The banner exists once the program has started, so its settings follow
    // Start: no wait for the thanks, and a panel along the bottom 30 pixels of an 800 by 600
    // screen.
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

    // These reach through the running program, so they may be used between StartAs and TearDown
    // only.
    TfrmKanban& Kanban() { return *app->Context().frmKanban; }
    TfrmMain& Editor() { return *app->Context().frmMain; }
    TfrmInstall& Install() { return *app->Context().frmInstall; }
    std::filesystem::path Shortcut() { return paths.StartupFolder() / "Pagebell.desktop"; }

    // The tick, then the thanks' time.
    void Tick() {
        Kanban().Timer1Timer();
        // With ThanksMs at 0 the end of the thanks is already due, and handling the waiting events
        // brings the banner to its question.
        QApplication::processEvents();
    }
    void Favourite(const std::string& name, const std::string& url) {
        WriteFile(paths.FavoritesFolder() / name, "[InternetShortcut]\nURL=" + url + "\n");
    }
    // The banner leaves the editor's title and menu bars to be seen, and stays on the screen.
    void ExpectBarsFree() {
        // From the corner of the frame, so that the title bar counts, to the last pixel of the
        // menu bar in screen coordinates.
        const QRect bars(Editor().frameGeometry().topLeft(),
                         Editor().menuBar()->mapToGlobal(QPoint(Editor().menuBar()->width() - 1,
                                                                Editor().menuBar()->height() - 1)));
        EXPECT_FALSE(Kanban().frameGeometry().intersects(bars));
        EXPECT_TRUE(Kanban().screen()->availableGeometry().contains(Kanban().frameGeometry()));
    }
    // The columns where the banner's teal message has ink, on the message's line.
    std::vector<bool> MessageInk() {
        // One flag for each column of the picture, so an index is an x within the banner. A pixel
        // counts as ink when its red is low and its green and blue are not, which leaves out a
        // light ground as well as black. The outer 6 columns stay false.
        const QImage picture = Kanban().grab().toImage();
        std::vector<bool> ink(static_cast<std::size_t>(picture.width()), false);
        for (int x = 6; x < picture.width() - 6; ++x) {
            for (int y = 20; y < 54; ++y) {
                const QColor pixel = picture.pixelColor(x, y);
                if (pixel.red() < 90 && pixel.green() > 90 && pixel.blue() > 90) {
                    ink[static_cast<std::size_t>(x)] = true;
                }
            }
        }
        return ink;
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
    // The path comes back in double quotes, which the fake's plain path did not have.
    EXPECT_EQ(Top().GetBrowserPath(), "\"/usr/share/applications/browser.desktop\"");
    EXPECT_FALSE(std::filesystem::exists(Shortcut()));
    ExpectStartupItemsFor(false);
    EXPECT_FALSE(Kanban().Timer1->isActive());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Banner, FirstRunRegistersWithoutAskingThanksThenAsks) {
    StartAs(true);
    // Tick is not used here: it would handle events, and this test has to see the banner while the
    // thanks still stand.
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
    // Waits for the text to change and gives up after 5 seconds, so a thanks that never ends fails
    // the test and does not hang it.
    while (Kanban().Message() == kThanks && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Less than the 200 set above, because the clock starts after the timer and the timer may fire
    // a little early.
    EXPECT_GE(waited.elapsed(), 150);
    EXPECT_EQ(Kanban().Message(), kQuestion);
    EXPECT_TRUE(Kanban().btOk->isVisible());
    EXPECT_TRUE(Kanban().btClose->isVisible());
}

TEST_F(Banner, ClosingIsRefusedUntilTheBannerClosesItself) {
    StartAs(true);
    Tick();
    // close() returns false when the window turns the request down, as it does for a close that
    // comes from outside. The banner's own button goes through btCloseClick, which leaves
    // AllowClose set.
    EXPECT_FALSE(Kanban().close());
    EXPECT_TRUE(Kanban().isVisible());
    Kanban().btCloseClick();
    EXPECT_FALSE(Kanban().isVisible());
    EXPECT_TRUE(Kanban().AllowClose);
}

// leads tells whether the arrow is expected at the start of the message, as it is for an icon in
// the left part of the screen.
struct IconCase {
    const char* name;
    QRect icon;
    bool leads;
};

class BannerToIcon : public Banner, public testing::WithParamInterface<IconCase> {};

// The arrow the form measures is where its message draws it: the ink ends (or begins) there,
// over the icon.
TEST_P(BannerToIcon, EndsWithTheDrawnArrowOverTheIcon) {
    const IconCase& c = GetParam();
    StartAs(true);
    // Set after the start, which makes the banner, and before btCloseClick, which reads the icon's
    // place for the glide.
    Kanban().LocateIcon = [&] { return c.icon; };
    Tick();
    Kanban().btCloseClick();
    const QRect end = Kanban().frameGeometry();
    // The panel begins at y 570, and a QRect's bottom is its last row, so the banner stands on the
    // panel without a gap.
    EXPECT_EQ(end.bottom(), 569);
    EXPECT_TRUE(QRect(0, 0, 800, 570).contains(end));
    const Pointer pointer = PointerToward(Kanban().WhereTheIconIs());
    EXPECT_EQ(pointer.edge, TaskbarPosition::kBottom);
    EXPECT_EQ(pointer.leads, c.leads);
    const QPoint arrow = Kanban().ArrowCentre(Kanban().Message(), pointer);
    const std::vector<bool> ink = MessageInk();
    const auto first = std::find(ink.begin(), ink.end(), true);
    const auto last = std::find(ink.rbegin(), ink.rend(), true);
    ASSERT_NE(first, ink.end()) << "no message drawn";
    // A leading arrow is the first ink, a trailing one the last. Counting from the back gives one
    // more than the index: if the last ink is in column 300, rend - last is 301, hence the 1 taken
    // off.
    const int inkEdge =
        c.leads ? static_cast<int>(first - ink.begin()) : static_cast<int>(ink.rend() - last) - 1;
    // Within the arrow's half width of its middle.
    EXPECT_NEAR(inkEdge, arrow.x(), 8);
    // Away from the left edge nothing held the banner back, so the arrow has to be exactly over
    // the icon. At the edge it may miss, but by less than the icon's distance from the middle of
    // the 800 pixel screen: under 370 for the icon centred at x 30.
    if (end.left() > 0) {
        EXPECT_EQ(end.left() + arrow.x(), c.icon.center().x());
    } else {
        EXPECT_LT(std::abs(end.left() + arrow.x() - c.icon.center().x()),
                  400 - c.icon.center().x());
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, BannerToIcon,
                         testing::Values(IconCase{"NearTheRight", {700, 574, 22, 22}, false},
                                         IconCase{"NearTheLeft", {20, 574, 22, 22}, true}),
                         [](const testing::TestParamInfo<IconCase>& row) {
                             return row.param.name;
                         });

TEST_F(Banner, YesThenCancelGlidesAtOnce) {
    StartAs(true);
    Favourite("Alpha.url", "http://alpha/");
    Tick();
    int bannerTopDuringInstall = 0;
    // Acts as the user while the install dialog is up. What the banner shows at that moment is
    // checked in here, because it has changed again by the time btOkClick returns.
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
    // While the dialog is open the banner, 85 pixels high, stands above it with a gap of 5.
    EXPECT_EQ(bannerTopDuringInstall, installTop - 85 - 5);
    EXPECT_FALSE(Kanban().isVisible());
    // The fake tray does not say where its icon is: the panel's right end, on the panel.
    EXPECT_EQ(Kanban().pos(), QPoint(800 - before.width(), 570 - before.height()));
    EXPECT_EQ(Kanban().Message(), kPointsDown);
    // The banner is hidden by now, so isVisible would be false for anything on it. isVisibleTo
    // tells whether the picture was left showing within it.
    EXPECT_TRUE(Kanban().Image1->isVisibleTo(&Kanban()));
    // 140 sleeps of 50 ms: a hundred for the steps of the glide, then 2000 ms at the end in pieces
    // of the same length. The fake pump records them, so the test does not wait.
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
        // Ticks the single favourite written above and installs it, where the test before this one
        // cancelled.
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
    ExpectBarsFree();
    // Wherever the editor goes (the window manager's frame, the user), the banner keeps clear.
    Editor().move(Editor().x(), 150);
    ExpectBarsFree();
    // With the editor's top at 150 there is room above it for the banner and its gap, 85 + 5, so
    // that place has to be chosen.
    EXPECT_LT(Kanban().frameGeometry().bottom(), Editor().frameGeometry().top());

    Kanban().btClose->click();
    EXPECT_FALSE(Kanban().isVisible());
    // Asked relative to the banner, since a hidden banner would make plain isVisible false
    // whatever the buttons' own state.
    EXPECT_FALSE(Kanban().btClose->isVisibleTo(&Kanban()));
    EXPECT_FALSE(Kanban().btOk->isVisibleTo(&Kanban()));
}

} // namespace
} // namespace test
} // namespace pagebell
