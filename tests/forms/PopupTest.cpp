#include "forms/Popup.h"
#include "controls/GlimButton.h"
#include "forms/PopupListBox.h"
#include "platform/TextCodec.h"
#include "shell/AppFixture.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pagebell::test {
namespace {

// The double quotes are part of the value: the launcher is expected to receive the path exactly as
// it was set, quotes included.
const std::string kBrowser = "\"/opt/browser/bin/browser\"";

// Key names are held as code page bytes while the list shows Unicode, so a test with Japanese
// names converts on the way in and compares QStrings on the way out. The text must be convertible,
// because the result is unwrapped without a check.
std::string Cp932(const QString& text) {
    return ToCp932(text).bytes.value();
}

// The tooltip and the information box are both compared with this one text, so a change of wording
// or line order in either shows up here.
QString Details(const QString& title, const QString& url, const QString& due) {
    return "タイトル：" + title + "\nURL：" + url + "\n指定時間：" + due;
}

// Hands the event straight to the widget, so no real pointer is needed. `at` is in the widget's
// own coordinates and the global position is worked out from it. A press reports its button as
// held; a move, a release and a double click report none.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Runs pending events until the condition holds; false if it never does.
bool SettlesTo(const std::function<bool()>& condition) {
    // The condition is tested before each round, so one that already holds processes no events.
    // The limit of 50 rounds lets a test fail instead of hanging.
    for (int round = 0; round < 50 && !condition(); ++round)
        QApplication::processEvents();
    // Asked once more because the fiftieth round may be the one that made it true.
    return condition();
}

// Names each case of a table after its `name`.
struct ByName {
    // A template, so that one functor serves the parameter structs of all the tables here.
    // GoogleTest needs the names within a suite to be unique and made of letters and digits.
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Joins the test framework to the application fixture and adds helpers that speak in rows and
// entries. A popup made by the test itself is a member of this class, so it is destroyed before
// the fixture base whose context it is registered in.
class PopupTest : public testing::Test, public AppFixture {
protected:
    void SetUp() override {
        // The banner looks the browser up a second after start; in a slow run that comes
        // during a test, and must find the same one.
        associations.browser = "/opt/browser/bin/browser";
        Start();
        Top().SetBrowserPath(kBrowser);
        // Constructing the window registers it in the context, so Popup() finds it whether the
        // application or this fixture made it.
        if (!app->Context().frmPopup)
            ownPopup = std::make_unique<TfrmPopup>(app->Context());
    }
    // The tooltip belongs to the whole process, not to a window: one left showing would be read by
    // TooltipAt in the next test.
    void TearDown() override { QToolTip::hideText(); }

    // Valid once SetUp has run; before that the context may hold no popup.
    TfrmPopup& Popup() { return *app->Context().frmPopup; }
    TPopupListBox& List() { return *Popup().lbUrlList; }
    // A Qt item view receives its mouse events through the viewport, so these go here, while key
    // events are sent to List() itself.
    QWidget& Rows() { return *List().viewport(); }

    // An entry as the dispatcher hands it over: held by the caller, not by the popup.
    TUrl Due(const std::string& key, const std::string& url, const char* due) {
        TUrl entry(clock);
        entry.KeyName = key;
        entry.Url = url;
        entry.SetActive(1);
        entry.SetNextTime(StrToDateTime(due).value());
        return entry;
    }
    // An entry of the program's own list, handed to the popup.
    TUrl* HandOver(const std::string& key, const std::string& url, const char* due) {
        TUrl* entry = Top().UrlList->AddKey(key);
        // The temporary entry lives until the end of this statement, long enough to be copied.
        // AddUrl below then gets the program's own entry, which a test can change or delete
        // afterwards to see whether the popup notices.
        entry->Copy(Due(key, url, due));
        Popup().AddUrl(entry);
        return entry;
    }
    void HandOverSome(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            HandOver("key" + n, "http://site" + n + ".example/", "2026/12/17 08:00:00");
        }
    }

    QStringList Items() {
        QStringList items;
        for (int row = 0; row < List().count(); ++row)
            items << List().item(row)->text();
        return items;
    }

    // Rows are counted from the top of the viewport, not from the first item, so in a scrolled
    // list the result is not an item index. With rows 20 pixels high, row 2 gives y = 2 * 20 + 10
    // = 50.
    QPoint RowCenter(int visibleRow) {
        const int rowHeight = List().RowHeight();
        return {20, visibleRow * rowHeight + rowHeight / 2};
    }
    void MovePointer(QPoint at) { SendMouse(Rows(), QEvent::MouseMove, at, Qt::NoButton); }
    // The move comes first, as it would with a real mouse, so the row is already selected when the
    // button goes down.
    void Click(QPoint at) {
        MovePointer(at);
        SendMouse(Rows(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(Rows(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    // Rests the pointer there until the tooltip is due; the text shown, or "" for none.
    QString TooltipAt(QPoint at) {
        // The move has to come before the request, because it decides which row's text the tooltip
        // carries. The help event is then sent by hand, which spares the test Qt's hover delay.
        MovePointer(at);
        QHelpEvent request(QEvent::ToolTip, at, Rows().mapToGlobal(at));
        QApplication::sendEvent(&Rows(), &request);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Attempts that failed are included too: the launcher records the address before a test can
    // tell whether the page opened, so a failed try and its repeat give two equal entries.
    std::vector<std::string> LaunchedUrls() const {
        std::vector<std::string> urls;
        for (const auto& launch : launcher.launches)
            urls.push_back(launch.url);
        return urls;
    }

    // The application's popup when it makes one; otherwise the test's own.
    std::unique_ptr<TfrmPopup> ownPopup;
};

TEST_F(PopupTest, WindowIsCreatedHiddenWithItsTextsAndRegistered) {
    EXPECT_EQ(app->Context().frmPopup, &Popup());
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(Popup().windowTitle(), "URLリスト");
    EXPECT_EQ(Popup().size(), QSize(255, 345));
    EXPECT_TRUE(Popup().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Popup().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(Popup().ybClose->Caption(), "閉じる");
    EXPECT_EQ(Popup().ybClose->geometry(), QRect(168, 7, 73, 25));
    QStringList menu;
    for (const QAction* action : Popup().PopupMenu1->actions())
        menu << action->text();
    EXPECT_EQ(menu, (QStringList{"実行(&E)", "削除(&D)", "情報(&I)"}));
    EXPECT_EQ(Popup().ItemCount(), 0);

    // A second application context on the same services shows that a window registers itself in
    // the context it was given and takes itself out when destroyed, at the end of the inner block.
    TApp other(app->Context().services);
    {
        TfrmPopup second(other);
        EXPECT_EQ(other.frmPopup, &second);
    }
    EXPECT_EQ(other.frmPopup, nullptr);
}

// `first` is handed over before an unrelated entry and `again` after it, so a key that is
// recognised as the same has to move from the bottom to the top.
struct Spelling {
    const char* name;
    const char* first;
    const char* again;
};

class PopupSpellingTest : public PopupTest, public testing::WithParamInterface<Spelling> {};

// The same key name listed again moves to the top, listed once, with its new due time. A name
// that differs only in letter case is another entry's (url.dat may hold both): it is listed
// beside it, so that neither page is lost.
TEST_P(PopupSpellingTest, KeyListedAgainMovesToTheTopOnceAndAnotherSpellingIsListedBeside) {
    const QString first = QString::fromUtf8(GetParam().first);
    const QString again = QString::fromUtf8(GetParam().again);
    const TUrl early = Due(Cp932(first), "http://early.example/", "2026/12/17 08:00:00");
    const TUrl other = Due("other", "http://other.example/", "2026/12/17 08:30:00");
    const TUrl late = Due(Cp932(again), "http://late.example/", "2026/12/17 09:00:00");
    Popup().AddUrl(&early);
    Popup().AddUrl(&other);
    Popup().AddUrl(&late);
    Popup().ShowUrlList();

    // An exact comparison, letter case included. "news" twice gives the two rows news, other;
    // "news" then "NEWS" gives the three rows NEWS, other, news.
    const bool same = first == again;
    EXPECT_EQ(Items(), same ? (QStringList{again, "other"}) : (QStringList{again, "other", first}));
    EXPECT_EQ(Popup().ItemCount(), same ? 2 : 3);
    EXPECT_EQ(TooltipAt(RowCenter(0)),
              Details(again, "http://late.example/", "2026/12/17 09:00:00"));
    // The older spelling sits in the bottom row and must still carry its own address and time, not
    // those of the later entry.
    if (!same) {
        EXPECT_EQ(TooltipAt(RowCenter(2)),
                  Details(first, "http://early.example/", "2026/12/17 08:00:00"));
    }
}

// The full-width cases matter because those letters take two bytes each in the key name, yet have
// upper and lower case like ASCII ones. Of the four cases, "Same" is the one that ends with two
// rows.
INSTANTIATE_TEST_SUITE_P(LetterCase, PopupSpellingTest,
                         testing::Values(Spelling{"Same", "news", "news"},
                                         Spelling{"Ascii", "news", "NEWS"},
                                         Spelling{"FullWidth", "ｎｅｗｓ", "ＮＥＷＳ"},
                                         Spelling{"Mixed", "Ｎｅｗｓ速報", "ｎＥＷＳ速報"}),
                         ByName());

TEST_F(PopupTest, CopiesStayAsHandedOverWhenTheProgramsEntriesChange) {
    TUrl* changed = HandOver("changed", "http://old.example/", "2026/12/17 08:00:00");
    HandOver("deleted", "http://gone.example/", "2026/12/17 08:30:00");
    // What the dispatcher and the editor do to the program's list right afterwards.
    changed->Url = "http://new.example/";
    changed->SetNextTime(StrToDateTime("2026/12/18 08:00:00").value());
    Top().UrlList->DelUrl("deleted");
    Popup().ShowUrlList();

    EXPECT_EQ(TooltipAt(RowCenter(0)),
              Details("deleted", "http://gone.example/", "2026/12/17 08:30:00"));
    EXPECT_EQ(TooltipAt(RowCenter(1)),
              Details("changed", "http://old.example/", "2026/12/17 08:00:00"));
    // The lower row is clicked first because opening a row removes it. Taking row 0 first would
    // slide the other one up, and row 1 would then be empty.
    Click(RowCenter(1));
    Click(RowCenter(0));
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].browserPath, kBrowser);
    EXPECT_EQ(LaunchedUrls(),
              (std::vector<std::string>{"http://old.example/", "http://gone.example/"}));
}

TEST_F(PopupTest, HiddenPopupIsPlacedAndGrowsInFifteenSteps) {
    HandOverSome(1);
    std::vector<std::pair<int, int>> topAndHeightBeforeEachStep;
    // Called from inside ShowUrlList each time it lets events run, so the first pair is the window
    // as placed and the later ones show the effect of the step before.
    pump.onProcess = [&] {
        const QRect outer = Popup().frameGeometry();
        topAndHeightBeforeEachStep.emplace_back(outer.top(), outer.height());
    };
    Popup().ShowUrlList();

    // The top rises by 10 a step, from 178 to 178 - 15 * 10 = 28. The height goes from 10 to 15 in
    // the first step and grows by 20 in each of the other fourteen: 15 + 14 * 20 = 295, the final
    // height checked below.
    EXPECT_EQ(topAndHeightBeforeEachStep, (std::vector<std::pair<int, int>>{{178, 10},
                                                                            {168, 15},
                                                                            {158, 35},
                                                                            {148, 55},
                                                                            {138, 75},
                                                                            {128, 95},
                                                                            {118, 115},
                                                                            {108, 135},
                                                                            {98, 155},
                                                                            {88, 175},
                                                                            {78, 195},
                                                                            {68, 215},
                                                                            {58, 235},
                                                                            {48, 255},
                                                                            {38, 275}}));
    EXPECT_EQ(pump.sleeps, std::vector<int>(15, 100));
    // Left, top and height are the whole window's, frame included (2 pixels a side here).
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const QRect outer = Popup().frameGeometry();
    // The gap to the right edge is 50 pixels, measured from the frame. With a frame 255 + 2 * 2 =
    // 259 wide, a screen 800 wide would give 800 - 259 - 50 = 491.
    EXPECT_EQ(outer.left(), screenWidth - outer.width() - 50);
    EXPECT_EQ(outer.top(), 28);
    EXPECT_EQ(outer.height(), 295);
    EXPECT_EQ(Popup().width(), 255);
    EXPECT_TRUE(Popup().isVisible());
    // Activation arrives through the event queue, so it is waited for instead of being read at
    // once.
    EXPECT_TRUE(SettlesTo([&] { return QApplication::activeWindow() == &Popup(); }));
}

// `steps` is the number of times events are processed during the showing, `left` the number of
// items that remain and `shown` whether the window is still up afterwards.
struct ClickWhileGrowing {
    const char* name;
    int items;
    int left;
    bool shown;
    int steps;
};

class PopupGrowthClickTest : public PopupTest,
                             public testing::WithParamInterface<ClickWhileGrowing> {};

TEST_P(PopupGrowthClickTest, ClickBetweenStepsIsServed) {
    HandOverSome(GetParam().items);
    const std::string top = "http://site" + std::to_string(GetParam().items - 1) + ".example/";
    pump.onProcess = [&] {
        // The counter already includes the current round, which is why a window hidden by this
        // click ends with a count of 5. Testing for equality makes the click happen once.
        if (pump.processed == 5)
            Click(RowCenter(0));
    };
    Popup().ShowUrlList();

    EXPECT_EQ(LaunchedUrls(), std::vector<std::string>{top});
    EXPECT_EQ(Popup().ItemCount(), GetParam().left);
    EXPECT_EQ(Popup().isVisible(), GetParam().shown);
    EXPECT_EQ(pump.processed, GetParam().steps);
    if (GetParam().shown) {
        EXPECT_EQ(Popup().frameGeometry().top(), 28);
        EXPECT_EQ(Popup().frameGeometry().height(), 295);
    }
}

// Opening the last item hides the window, and a hidden window is not grown any further.
INSTANTIATE_TEST_SUITE_P(Items, PopupGrowthClickTest,
                         testing::Values(ClickWhileGrowing{"OneOfTwo", 2, 1, true, 15},
                                         ClickWhileGrowing{"TheLast", 1, 0, false, 5}),
                         ByName());

TEST_F(PopupTest, PopupClosedAndShownAgainWhileGrowingGrowsOnceFromTheStart) {
    HandOverSome(1);
    pump.onProcess = [&] {
        // Runs inside the outer ShowUrlList, so the second call is nested in the first. The
        // counter keeps rising from 3 during the nested showing, so this branch is not entered
        // again.
        if (pump.processed == 3) {
            Popup().close();
            Popup().ShowUrlList();
        }
    };
    Popup().ShowUrlList();

    // Three rounds of the first showing and a full fifteen of the second. Had the first gone on
    // with its remaining twelve, the count would be 30 and the window would have been moved beyond
    // its final place.
    EXPECT_EQ(pump.processed, 3 + 15);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().frameGeometry().top(), 28);
    EXPECT_EQ(Popup().frameGeometry().height(), 295);
}

// Shown again, a visible list stays where it is. When pages fall due it only comes up on top,
// leaving the keyboard to the window the user types in; asked for from the tray menu, it takes
// the keyboard too.
TEST_F(PopupTest, ShowingAVisiblePopupRaisesItAndTakesTheKeyboardOnlyWhenAskedFor) {
    HandOverSome(2);
    Popup().ShowUrlList();
    Popup().move(100, 120); // where the user dragged it
    const QRect placed = Popup().frameGeometry();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // The other window must really be active first; otherwise finding it active later would say
    // nothing about the popup leaving the keyboard alone.
    ASSERT_TRUE(SettlesTo([&] { return QApplication::activeWindow() == &elsewhere; }));
    const auto stepsSoFar = pump.sleeps.size();

    Popup().ShowUrlList();
    // Gives an activation that was asked for by mistake the chance to arrive before the check.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &elsewhere);

    Popup().ShowUrlList(TfrmPopup::Focus::Take);
    EXPECT_EQ(Popup().frameGeometry(), placed);
    // The pump did not sleep again, so neither of the two later calls ran the growing steps on a
    // window already visible.
    EXPECT_EQ(pump.sleeps.size(), stepsSoFar);
    EXPECT_TRUE(SettlesTo([&] { return QApplication::activeWindow() == &Popup(); }));
}

enum class Command { Click, Execute, Delete };

// One way of acting on the top row and what must follow: whether a page is launched, how many
// items are left and whether the window stays up.
struct ItemCommand {
    const char* name;
    Command command;
    int items;
    bool launches;
    int left;
    bool shown;
};

class PopupCommandTest : public PopupTest, public testing::WithParamInterface<ItemCommand> {};

TEST_P(PopupCommandTest, OpeningRemovesAndHidesWhenLastDeletingOnlyRemoves) {
    const ItemCommand& c = GetParam();
    HandOverSome(c.items);
    Popup().ShowUrlList();
    // The menu commands act on the selected row, and the pointer is what selects it. A click moves
    // the pointer itself, so for that case this changes nothing.
    MovePointer(RowCenter(0));
    switch (c.command) {
    case Command::Click:
        Click(RowCenter(0));
        break;
    case Command::Execute:
        Popup().mmExecute->trigger();
        break;
    case Command::Delete:
        Popup().mmDel->trigger();
        break;
    }

    const std::string top = "http://site" + std::to_string(c.items - 1) + ".example/";
    EXPECT_EQ(LaunchedUrls(),
              c.launches ? std::vector<std::string>{top} : std::vector<std::string>{});
    EXPECT_EQ(Popup().ItemCount(), c.left);
    EXPECT_FALSE(Items().contains(QString::fromStdString("key" + std::to_string(c.items - 1))));
    EXPECT_EQ(Popup().isVisible(), c.shown);
    // Deleting asks for no confirmation, and opening a page that starts properly reports nothing.
    EXPECT_TRUE(dialogs.shown.empty());
}

// The last two rows of the table set deleting apart from opening: deleting the only item leaves an
// empty window on screen, while opening it hides the window.
INSTANTIATE_TEST_SUITE_P(
    Commands, PopupCommandTest,
    testing::Values(ItemCommand{"ClickOneOfTwo", Command::Click, 2, true, 1, true},
                    ItemCommand{"ClickTheLast", Command::Click, 1, true, 0, false},
                    ItemCommand{"ExecuteTheLast", Command::Execute, 1, true, 0, false},
                    ItemCommand{"DeleteOneOfTwo", Command::Delete, 2, false, 1, true},
                    ItemCommand{"DeleteTheLast", Command::Delete, 1, false, 0, true}),
    ByName());

// The list comes up while the user types elsewhere: a key that reaches it opens nothing until
// the user has clicked into it. After that, moving the selection by key opens the row, as a
// click does, until the user goes to another window.
TEST_F(PopupTest, SelectionMovedByKeyboardOpensOnlyAfterAClickIntoTheList) {
    HandOverSome(4);
    Popup().ShowUrlList();
    MovePointer(RowCenter(0));
    const auto pressDown = [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&List(), &down);
    };
    // A row is selected under the pointer, yet the key must launch nothing, because no click has
    // gone into the list so far.
    pressDown();
    EXPECT_TRUE(LaunchedUrls().empty());
    EXPECT_EQ(Popup().ItemCount(), 4);

    Click(RowCenter(0));
    pressDown();
    // One launch from the click on key3 and one from the key that followed. Both rows were taken
    // out, which leaves 2 of the 4.
    ASSERT_EQ(LaunchedUrls().size(), 2u);
    EXPECT_EQ(LaunchedUrls()[0], "http://site3.example/");
    EXPECT_EQ(Popup().ItemCount(), 2);

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(SettlesTo([&] { return QApplication::activeWindow() == &elsewhere; }));
    // Going to another window has withdrawn what the click allowed, so the count stays at 2.
    pressDown();
    EXPECT_EQ(LaunchedUrls().size(), 2u);
}

TEST_F(PopupTest, DetailsBoxShowsTheThreeLinesUnderTheCaptionInformation) {
    HandOver(Cp932("天気予報"), "https://weather.example/tokyo?day=1", "2026/12/17 07:05:09");
    HandOver("news", "http://news.example/", "2026/12/17 08:00:00");
    Popup().ShowUrlList();
    // The weather entry was handed over first and so lies in the second row, below "news".
    MovePointer(RowCenter(1));
    Popup().mmInfo->trigger();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    const FakeDialogs::Shown& box = dialogs.shown[0];
    EXPECT_EQ(box.text,
              Details("天気予報", "https://weather.example/tokyo?day=1", "2026/12/17 07:05:09"));
    EXPECT_EQ(box.caption, "情報");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(Popup().ItemCount(), 2);
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(PopupTest, PointerBelowTheLastItemClearsTheSelectionAndKeepsTheText) {
    HandOverSome(2);
    Popup().ShowUrlList();
    const QString second = TooltipAt(RowCenter(1));
    ASSERT_EQ(second, Details("key0", "http://site0.example/", "2026/12/17 08:00:00"));

    // Two items fill rows 0 and 1, so row 5 is empty ground below them.
    MovePointer(RowCenter(5));
    EXPECT_EQ(List().ItemIndex(), -1);
    EXPECT_TRUE(List().selectedItems().isEmpty());
    // The selection is gone but the tooltip text of the last row pointed at is kept, so the text
    // cannot be used to tell whether a row is selected.
    EXPECT_EQ(List().toolTip(), second);

    // With nothing selected the commands have nothing to act on.
    Popup().mmExecute->trigger();
    Popup().mmDel->trigger();
    Popup().mmInfo->trigger();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Popup().ItemCount(), 2);
}

TEST_F(PopupTest, InAScrolledListTheRowUnderThePointerIsTheItemUnderIt) {
    // Enough items to overflow the window; the check that the first visible row is above 0
    // confirms that the list really scrolled.
    HandOverSome(40);
    Popup().ShowUrlList();
    List().scrollToBottom();
    const int firstShown = List().indexAt(QPoint(1, 1)).row();
    ASSERT_GT(firstShown, 0);

    const QString tip = TooltipAt(RowCenter(2));
    // Row i holds key(39 - i). If row 25 were the first one shown, the pointer would be over item
    // 27, which is key12.
    const int under = firstShown + 2;
    EXPECT_EQ(List().ItemIndex(), under);
    EXPECT_EQ(List().item(under), List().itemAt(RowCenter(2)));
    const QString key = List().item(under)->text();
    EXPECT_TRUE(tip.startsWith("タイトル：" + key + "\n")) << tip.toStdString();

    const std::string url = "http://site" + key.mid(3).toStdString() + ".example/";
    Click(RowCenter(2));
    EXPECT_EQ(LaunchedUrls(), std::vector<std::string>{url});
}

TEST_F(PopupTest, TooltipFollowsThePointerFromRowToRow) {
    HandOver("first", "http://first.example/", "2026/12/17 08:00:00");
    HandOver("second", "http://second.example/", "2026/12/17 08:10:00");
    Popup().ShowUrlList();

    EXPECT_EQ(TooltipAt(RowCenter(0)),
              Details("second", "http://second.example/", "2026/12/17 08:10:00"));
    EXPECT_EQ(TooltipAt(RowCenter(1)),
              Details("first", "http://first.example/", "2026/12/17 08:00:00"));
    // Going back to the first row catches a text that is set once per row and then left stale.
    EXPECT_EQ(TooltipAt(RowCenter(0)),
              Details("second", "http://second.example/", "2026/12/17 08:10:00"));
}

TEST_F(PopupTest, ItemWiderThanTheListScrollsSidewaysOnceShown) {
    HandOver("short", "http://short.example/", "2026/12/17 08:00:00");
    Popup().ShowUrlList();
    ASSERT_TRUE(SettlesTo([&] { return List().horizontalScrollBar()->maximum() == 0; }));

    // The wide item is added while the window is hidden, so it is the next showing that has to
    // make the list scroll sideways.
    Popup().close();
    HandOver(std::string(120, 'W'), "http://wide.example/", "2026/12/17 08:00:00");
    Popup().ShowUrlList();
    EXPECT_TRUE(SettlesTo([&] { return List().horizontalScrollBar()->maximum() > 0; }));
}

TEST_F(PopupTest, CloseButtonHidesAndTheItemsWaitForTheNextShowing) {
    HandOverSome(2);
    Popup().ShowUrlList();
    const QPoint inside(5, 5);
    // Pressed and released on the button itself, since the fixture's Click aims at the list.
    SendMouse(*Popup().ybClose, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    SendMouse(*Popup().ybClose, QEvent::MouseButtonRelease, inside, Qt::LeftButton);
    EXPECT_FALSE(Popup().isVisible());

    Popup().ShowUrlList();
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Items(), (QStringList{"key1", "key0"}));
}

// The first click opens the row and takes it out; the row below slides up under the pointer
// and must not be opened by the second click of the same double click. A later single click
// opens it.
TEST_F(PopupTest, DoubleClickOpensOnlyTheRowItBeganOn) {
    HandOverSome(3);
    Popup().ShowUrlList();
    const QPoint top = RowCenter(0);
    MovePointer(top);
    SendMouse(Rows(), QEvent::MouseButtonPress, top, Qt::LeftButton);
    SendMouse(Rows(), QEvent::MouseButtonRelease, top, Qt::LeftButton);
    // Qt reports a double click as press, release, double click, release: the second press is
    // replaced by its own event type. By now key2 is gone and key1 lies under the pointer.
    SendMouse(Rows(), QEvent::MouseButtonDblClick, top, Qt::LeftButton);
    SendMouse(Rows(), QEvent::MouseButtonRelease, top, Qt::LeftButton);
    EXPECT_EQ(LaunchedUrls(), std::vector<std::string>{"http://site2.example/"});
    EXPECT_EQ(Items(), (QStringList{"key1", "key0"}));

    Click(top);
    EXPECT_EQ(LaunchedUrls(),
              (std::vector<std::string>{"http://site2.example/", "http://site1.example/"}));
    EXPECT_EQ(Items(), QStringList{"key0"});
}

// A page that did not open stays listed, and the user is told why each time.
TEST_F(PopupTest, ItemThatDidNotOpenStaysAndTheUserIsTold) {
    HandOverSome(2);
    Popup().ShowUrlList();
    // Dialogs are counted from here, so the test does not depend on whether any were shown
    // earlier.
    const std::size_t before = dialogs.shown.size();
    // Makes launches fail with this text until it is cleared; the same text must reach the user's
    // error box.
    launcher.failure = "ブラウザを起動できません。";
    Click(RowCenter(0));
    EXPECT_EQ(Items(), (QStringList{"key1", "key0"}));
    EXPECT_TRUE(Popup().isVisible());
    ASSERT_EQ(dialogs.shown.size(), before + 1);
    EXPECT_EQ(dialogs.shown.back().text, "ブラウザを起動できません。");
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);

    launcher.failure.clear();
    Click(RowCenter(0));
    EXPECT_EQ(Items(), (QStringList{"key0"}));
    // The failed try and the successful one both went to key1's address, which shows that the item
    // kept its page after the failure.
    EXPECT_EQ(LaunchedUrls(),
              (std::vector<std::string>{"http://site1.example/", "http://site1.example/"}));
    EXPECT_EQ(dialogs.shown.size(), before + 1);
}

// Closing with "閉じる" hides the window under the pointer: when it is shown again, with the
// pointer elsewhere, the button has its normal look.
TEST_F(PopupTest, CloseButtonDoesNotKeepItsHoverLookForTheNextShowing) {
    HandOverSome(1);
    Popup().ShowUrlList();
    TGlimButton& button = *Popup().ybClose;
    ASSERT_EQ(button.Bevel(), TGlimButton::BevelStyle::None);
    // Taken before the pointer enters, to have the resting colour to compare with after the second
    // showing.
    const QColor normal = button.ShownColor();
    const QPoint inside(button.width() / 2, button.height() / 2);
    QEnterEvent enter(inside, inside, button.mapToGlobal(inside));
    // The test sends an enter event but no matching leave event, so the button must lose its hover
    // look through the hiding and showing of the window.
    QApplication::sendEvent(&button, &enter);
    ASSERT_EQ(button.Bevel(), TGlimButton::BevelStyle::Raised) << "no hover look to begin with";
    SendMouse(button, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, inside, Qt::LeftButton);
    ASSERT_FALSE(Popup().isVisible());

    HandOverSome(2);
    Popup().ShowUrlList();
    EXPECT_EQ(button.ShownColor(), normal);
    EXPECT_EQ(button.Bevel(), TGlimButton::BevelStyle::None);
}

TEST_F(PopupTest, WithoutAResidentFormItemsOpenWithAnEmptyBrowserPath) {
    // A context that shares the fixture's services, so launches land in the same record, but has
    // no main form to supply a browser path.
    TApp bare(app->Context().services);
    TfrmPopup popup(bare);
    const TUrl entry = Due("news", "http://news.example/", "2026/12/17 08:00:00");
    popup.AddUrl(&entry);
    popup.ShowUrlList();
    QWidget& rows = *popup.lbUrlList->viewport();
    // RowCenter measures the fixture's own list, so this relies on both popups having rows of the
    // same height.
    SendMouse(rows, QEvent::MouseMove, RowCenter(0), Qt::NoButton);
    popup.mmExecute->trigger();

    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].browserPath, "");
    EXPECT_EQ(launcher.launches[0].url, "http://news.example/");
    EXPECT_FALSE(popup.isVisible());
}

} // namespace
} // namespace pagebell::test
