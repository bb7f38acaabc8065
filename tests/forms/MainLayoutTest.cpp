/*
 * Pins down the look and keyboard behaviour of the editor window: control geometry, captions,
 * hints, value ranges, menu order, focus order and painted colours. The tests reach the window
 * through the fixture's Editor() and compare it with tables of expected values. Some inspect the
 * window without opening it, while those that need a schedule on screen store an entry first, then
 * call OpenEditor and click row 0. That order matters, because the clicked row decides which
 * schedule kind is chosen and so which fields are enabled.
 */
#include "forms/MainFixture.h"

#include "controls/GlimButton.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>

namespace pagebell::test {
namespace {

using EditorLayout = EditorFixture;

// Positions are within the parent: the client area, the schedule panel or a sub-panel.
TEST_F(EditorLayout, ControlsStandWhereTheyBelong) {
    TfrmMain& editor = Editor();
    EXPECT_EQ(editor.windowTitle(), "Pagebell");
    EXPECT_EQ(editor.ClientArea->size(), QSize(621, 435));
    EXPECT_FALSE(editor.isVisible()); // created hidden
    // The numbers fit together, which helps when one has to change. The status bar ends at 416 +
    // 19 = 435, the client height. The right-hand buttons end at 520 + 73 = 593, as do the address
    // box and Panel1 at 272 + 321. Each pair of arrows starts where its box ends, as with edDay2
    // at 132 + 21 = 153.
    const std::pair<QWidget*, QRect> placed[] = {
        {editor.Label1, {8, 8, 50, 12}},       {editor.lbUrlList, {8, 24, 161, 385}},
        {editor.Label2, {272, 16, 27, 15}},    {editor.edUrl, {272, 32, 321, 20}},
        {editor.Panel1, {272, 88, 321, 241}},  {editor.ybAdd, {176, 24, 73, 25}},
        {editor.ybDel, {176, 64, 73, 25}},     {editor.ybKeyMod, {176, 104, 73, 25}},
        {editor.ybOkini, {176, 144, 73, 25}},  {editor.ybWeb, {176, 184, 73, 25}},
        {editor.ybOpenURL, {520, 56, 73, 25}}, {editor.ybKaku, {432, 384, 73, 25}},
        {editor.ybEnd, {520, 384, 73, 25}},    {editor.StatusBar1, {0, 416, 621, 19}},
        {editor.rbSitei, {8, 8, 113, 17}},     {editor.cbDel, {152, 8, 161, 17}},
        {editor.Panel2, {8, 32, 305, 41}},     {editor.rbInterval, {8, 88, 81, 17}},
        {editor.Panel3, {8, 112, 305, 41}},    {editor.rbMai, {8, 160, 89, 17}},
        {editor.Panel4, {8, 184, 305, 41}},    {editor.edInterval, {8, 8, 57, 20}},
        {editor.cbType, {72, 8, 65, 20}},      {editor.cbType2, {8, 8, 121, 20}},
        {editor.edDay2, {132, 8, 21, 20}},     {editor.udDay2, {153, 8, 15, 20}},
        {editor.edHour2, {188, 8, 21, 20}},    {editor.udHour2, {209, 8, 15, 20}},
        {editor.edMin2, {244, 8, 21, 20}},     {editor.udMin2, {265, 8, 15, 20}},
    };
    // A caption in a face wider than the one these sizes were made for widens its control.
    const QWidget* widenedToTheirText[] = {editor.Label1, editor.rbInterval, editor.rbMai};
    for (const auto& [control, geometry] : placed) {
        if (std::find(std::begin(widenedToTheirText), std::end(widenedToTheirText), control) !=
            std::end(widenedToTheirText)) {
            // Position and height stay exact for these three. The width may lie anywhere from the
            // listed one up to the size hint, so a control grows no further than its own text asks
            // for.
            EXPECT_EQ(control->pos(), geometry.topLeft());
            EXPECT_EQ(control->height(), geometry.height());
            EXPECT_GE(control->width(), geometry.width());
            EXPECT_LE(control->width(), control->sizeHint().width());
            continue;
        }
        EXPECT_EQ(control->geometry(), geometry) << control->metaObject()->className();
    }
    // The date row as made for faces with narrow digits. One whose digits are wider widens the
    // year box; its arrows move with it, and the fields after them move along, all alike, no
    // further than that.
    const int widened = editor.edYear->width() - 33;
    // Zero means the year box has its listed 33 pixels. A box 37 wide gives 4, which puts its
    // arrows at x = 45, still touching the box that then ends at 8 + 37.
    EXPECT_GE(widened, 0);
    EXPECT_EQ(editor.edYear->geometry(), QRect(8, 8, 33 + widened, 20));
    EXPECT_EQ(editor.udYear->geometry(), QRect(41 + widened, 8, 16, 20));
    const std::pair<QWidget*, QRect> afterTheYear[] = {
        {editor.edMonth, {76, 8, 21, 20}}, {editor.udMonth, {97, 8, 15, 20}},
        {editor.edDay, {132, 8, 21, 20}},  {editor.udDay, {153, 8, 15, 20}},
        {editor.edHour, {188, 8, 21, 20}}, {editor.udHour, {209, 8, 15, 20}},
        {editor.edMin, {244, 8, 21, 20}},  {editor.udMin, {265, 8, 15, 20}},
    };
    // The month box supplies the shift for the whole row. The year arrows end at 57 and the month
    // box starts at 76, so those 19 pixels can absorb part of the widening and the shift may be
    // smaller than it. With a shift of 2, edMin is expected at x = 246.
    const int along = editor.edMonth->x() - 76;
    EXPECT_GE(along, 0);
    EXPECT_LE(along, widened);
    for (const auto& [control, geometry] : afterTheYear) {
        EXPECT_EQ(control->geometry(), geometry.translated(along, 0));
    }
    // Positions are relative to the parent, so a control on the wrong panel could still pass the
    // checks above: edMin and edMin2 both stand at (244, 8). The cast gives the braced list a
    // single element type, without which it could not be deduced.
    for (QWidget* onPanel : {static_cast<QWidget*>(editor.rbSitei), editor.Panel2, editor.Panel4})
        EXPECT_EQ(onPanel->parentWidget(), editor.Panel1);
    EXPECT_EQ(editor.udMin->parentWidget(), editor.Panel2);
    EXPECT_EQ(editor.cbType->parentWidget(), editor.Panel3);
    EXPECT_EQ(editor.udMin2->parentWidget(), editor.Panel4);
}

TEST_F(EditorLayout, WindowKeepsItsClientAreaBelowTheMenu) {
    Editor().show();
    // Showing the window queues layout and resize events. They must be handled before the geometry
    // is read.
    QApplication::processEvents();
    const QRect client = Editor().ClientArea->geometry();
    EXPECT_EQ(client.size(), QSize(621, 435));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 here and below. With a
    // menu 22 pixels high at the top, the client area runs from row 22 to row 456 and the window
    // is 457 high.
    EXPECT_EQ(client.top(), Editor().MainMenu1->geometry().bottom() + 1);
    EXPECT_EQ(Editor().size(), QSize(621, client.bottom() + 1));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(Editor().minimumSize(), Editor().maximumSize());
    EXPECT_FALSE(Editor().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Editor().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Editor().windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(EditorLayout, ButtonsCarryTheirCaptionsAndHints) {
    TfrmMain& editor = Editor();
    struct Button {
        TGlimButton* button;
        const char* caption;
        const char* hint;
        // Pixel size of the caption's font, not the height of the button.
        int captionHeight;
    };
    const Button buttons[] = {
        {editor.ybAdd, "新規作成", "Pagebell指定するデータを新規作成します。", 13},
        {editor.ybDel, "削　除", "データを削除します。", 13},
        {editor.ybKeyMod, "キー名変更", "登録したキーの名前を変更します。", 13},
        {editor.ybOkini, "お気に入り", "お気に入りに入っているURLを取得します。", 12},
        {editor.ybWeb, "イベント情報", "イベント情報を閲覧することができます。", 12},
        {editor.ybOpenURL, "URL起動", "入力したURLを起動します。", 13},
        {editor.ybKaku, "データ確定",
         "入力したデータを確定します。これを押さないと登録したことになりません。", 13},
        {editor.ybEnd, "最小化", "最小化します。", 13},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->Caption(), b.caption);
        // Qt reads a const char* as UTF-8 when comparing it with a QString, so the Japanese
        // literals must reach the program in that encoding. The same text serves as tool tip and
        // as status tip, which Qt offers to the status bar.
        EXPECT_EQ(b.button->toolTip(), b.hint) << b.caption;
        EXPECT_EQ(b.button->statusTip(), b.hint) << b.caption;
        EXPECT_EQ(b.button->GetHojiFont().font.pixelSize(), b.captionHeight) << b.caption;
        EXPECT_EQ(b.button->GetHojiColor(), QColor(0, 128, 128)) << b.caption;
        EXPECT_EQ(b.button->GetBtnBevel(), 2);
        // Of these buttons only ybOpenURL starts out disabled; no row has been clicked at this
        // point.
        EXPECT_EQ(b.button->isEnabled(), b.button != editor.ybOpenURL) << b.caption;
    }
    const std::pair<QWidget*, const char*> hinted[] = {
        {editor.edUrl, "Pagebellで実行したいHomepageアドレスを入力してください。"},
        {editor.rbSitei, "開きたい時間を直接指定します。"},
        {editor.rbInterval, "何分ごとに開くとか何時間ごとに開くなどの指定ができます"},
        {editor.rbMai, "毎日3時に開くなどの指定ができます"},
    };
    for (const auto& [control, hint] : hinted) {
        EXPECT_EQ(control->toolTip(), hint);
        EXPECT_EQ(control->statusTip(), hint);
    }
}

TEST_F(EditorLayout, FieldsHaveTheirTextsItemsAndRanges) {
    TfrmMain& editor = Editor();
    EXPECT_EQ(editor.Label1->text(), "URLリスト");
    EXPECT_EQ(editor.Label2->text(), "URL");
    EXPECT_EQ(editor.rbSitei->text(), "時間の指定");
    EXPECT_EQ(editor.rbInterval->text(), "間隔の指定");
    EXPECT_EQ(editor.rbMai->text(), "間隔の指定２");
    EXPECT_EQ(editor.cbDel->text(), "時間が来たらデータを削除");
    // A child of a hidden window is never visible, so without this call the next check would pass
    // whatever the state of cbDel.
    Editor().show();
    EXPECT_FALSE(editor.cbDel->isVisible());
    // Collects the entries by index, so the comparisons below fix their order as well as their
    // texts.
    const auto items = [](QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(editor.cbType), (QStringList{"日", "時間", "分"}));
    EXPECT_EQ(items(editor.cbType2), (QStringList{"毎月", "毎日", "毎時", "毎週"}));
    EXPECT_FALSE(editor.cbType->isEditable());
    EXPECT_FALSE(editor.cbType2->isEditable());
    struct Range {
        TUpDown* upDown;
        QLineEdit* box;
        int min;
        int max;
    };
    const Range ranges[] = {
        {editor.udYear, editor.edYear, 1999, 2050}, {editor.udMonth, editor.edMonth, 1, 12},
        {editor.udDay, editor.edDay, 1, 31},        {editor.udHour, editor.edHour, 0, 23},
        {editor.udMin, editor.edMin, 0, 59},        {editor.udDay2, editor.edDay2, 1, 31},
        {editor.udHour2, editor.edHour2, 0, 23},    {editor.udMin2, editor.edMin2, 0, 59},
    };
    for (const Range& r : ranges) {
        // The day, hour and minute ranges are the same in both rows, so arrows tied to the wrong
        // row's box would pass the range checks. Only this comparison tells them apart.
        EXPECT_EQ(r.upDown->Associate(), r.box);
        EXPECT_EQ(r.upDown->Min(), r.min);
        EXPECT_EQ(r.upDown->Max(), r.max);
    }
}

TEST_F(EditorLayout, MenuHoldsTheCommandsInOrder) {
    TfrmMain& editor = Editor();
    QStringList captions;
    // Flattens the menu bar into one list, with submenu items indented by two spaces, so a
    // missing, added or moved command fails the single comparison below. An action's isVisible()
    // is its own setting, so the window need not be shown. Only top-level entries get the hidden
    // mark.
    for (const QAction* top : editor.MainMenu1->actions()) {
        captions << top->text() + (top->isVisible() ? "" : " (hidden)");
        // An action without a submenu returns null here and contributes just its own line.
        if (top->menu()) {
            for (const QAction* item : top->menu()->actions())
                captions << "  " + item->text();
        }
    }
    EXPECT_EQ(captions,
              (QStringList{"ﾌｧｲﾙ(&F)", "  最小化(&L)", "  終了(&X)", "編集(&E)", "  新規作成(&N)",
                           "  削除(&D)", "  キー名変更(&M)", "  お気に入りの追加(&F)",
                           "Web取得(&W) (hidden)", "ｽﾀｰﾄｱｯﾌﾟ(&S)", "  登録(&R)", "  解除(&D)"}));
}

// Every flat button takes the focus where it stands: those beside the key list after it, the
// open-now button after the address, confirm and minimise after the schedule.
TEST_F(EditorLayout, TabGoesFromTheKeyListThroughTheButtonsAndFieldsInOrder) {
    TfrmMain& editor = Editor();
    // The key list stands at both ends. Coming back to it proves that no further tab stop follows
    // ybEnd.
    const QWidget* expected[] = {editor.lbUrlList,
                                 editor.ybAdd->FocusBox(),
                                 editor.ybDel->FocusBox(),
                                 editor.ybKeyMod->FocusBox(),
                                 editor.ybOkini->FocusBox(),
                                 editor.ybWeb->FocusBox(),
                                 editor.edUrl,
                                 editor.ybOpenURL->FocusBox(),
                                 editor.cbActive,
                                 editor.rbSitei,
                                 editor.edYear,
                                 editor.edMonth,
                                 editor.edDay,
                                 editor.edHour,
                                 editor.edMin,
                                 editor.rbInterval,
                                 editor.edInterval,
                                 editor.cbType,
                                 editor.rbMai,
                                 editor.edDay2,
                                 editor.edHour2,
                                 editor.edMin2,
                                 editor.cbType2,
                                 editor.ybKaku->FocusBox(),
                                 editor.ybEnd->FocusBox(),
                                 editor.lbUrlList};
    QWidget* at = editor.lbUrlList;
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        // The focus chain is a ring of all the window's widgets, so those that Tab cannot stop at
        // are stepped over. isHidden() is used because isVisible() would be false for every child
        // while the window is not shown. Disabled widgets are not skipped, so ybOpenURL and the
        // fields of unchosen kinds count here although a real Tab press would pass them by.
        do {
            at = at->nextInFocusChain();
        } while (at->focusPolicy() == Qt::NoFocus || at->isHidden() ||
                 (at->focusPolicy() & Qt::TabFocus) == 0);
        // The walk goes on from the widget it found, not from the expected one, so one extra or
        // missing stop also makes the later indices fail. The first index reported is the one to
        // look at.
        EXPECT_EQ(at, expected[i]) << i;
    }
}

// Qt would let Tab stop only at the checked kind; every kind must be reachable from the
// keyboard, and the arrow keys move between the kinds, choosing them.
TEST_F(EditorLayout, TabReachesEveryScheduleKindAndArrowsChooseBetweenThem) {
    TfrmMain& editor = Editor();
    AddGivenTime(QStringLiteral("given"), "http://g/", "2026/12/24 19:30:00");
    OpenEditor();
    ClickRow(0);
    // Focus takes effect only in the active window; otherwise QApplication::focusWidget() could be
    // null and the key presses below would have no target.
    QApplication::setActiveWindow(&editor);
    // Starts at the last field of the given time, so the first Tab has to leave Panel2 for the
    // next kind.
    editor.edMin->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 3; ++i) {
        // The target is read afresh for each press, since the previous Tab has moved the focus.
        PressKey(*QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    // The interval and periodic fields are disabled while the given time is chosen.
    EXPECT_THAT(visited,
                testing::ElementsAre(editor.rbInterval, editor.rbMai, editor.ybKaku->FocusBox()));

    editor.rbSitei->setFocus();
    PressKey(*editor.rbSitei, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), editor.rbInterval);
    EXPECT_TRUE(editor.rbInterval->isChecked());
    // The panels show that the arrow key really changed the chosen kind, with its fields
    // following, and did not merely move the focus.
    EXPECT_TRUE(editor.Panel3->isEnabled());
    EXPECT_FALSE(editor.Panel2->isEnabled());
}

// 最小化 hides the editor under the pointer: when it comes back, with the pointer elsewhere, the
// button has its normal look.
TEST_F(EditorLayout, MinimiseButtonDoesNotKeepItsHoverLookForTheNextOpening) {
    OpenEditor();
    // This reference is used again after the second opening, so minimising has to hide the editor
    // and not destroy it.
    TGlimButton& button = *Editor().ybEnd;
    ASSERT_EQ(button.Bevel(), TGlimButton::BevelStyle::None);
    // The normal look is recorded before the pointer enters, so the final checks compare with the
    // button's own starting state and not with fixed colours.
    const CaptionFont normalFont = button.ShownFont();
    const QColor normalGround = button.ShownColor();
    const QPoint inside(button.width() / 2, button.height() / 2);
    QEnterEvent enter(inside, inside, button.mapToGlobal(inside));
    // Sending the event directly gives the hover look without a real pointer. No leave event is
    // sent afterwards, so the button has to drop that look by some other means.
    QApplication::sendEvent(&button, &enter);
    ASSERT_EQ(button.Bevel(), TGlimButton::BevelStyle::Raised) << "no hover look to begin with";
    Click(button, inside);
    ASSERT_FALSE(Editor().isVisible());

    OpenEditor();
    ASSERT_TRUE(Editor().isVisible());
    EXPECT_EQ(button.ShownFont(), normalFont);
    EXPECT_EQ(button.ShownColor(), normalGround);
    EXPECT_EQ(button.Bevel(), TGlimButton::BevelStyle::None);
}

TEST_F(EditorLayout, ConstructionRegistersTheEditorWithTheApplication) {
    EXPECT_EQ(app->Context().frmMain, &Editor());
    // Runs only when the fixture itself owns the editor. Destroying it must clear the
    // application's pointer, which would otherwise dangle; Editor() must not be used after the
    // reset.
    if (ownEditor) {
        ownEditor.reset();
        EXPECT_EQ(app->Context().frmMain, nullptr);
    }
}

// White captions need the panel's teal behind them: a check box's own ground would be the
// light button colour.
TEST_F(EditorLayout, CheckBoxCaptionsStandOnThePanelsTeal) {
    // The mask 0b10 has bit 1 set, and the weekday box examined below is the one at index 1.
    AddPeriodic(QStringLiteral("weekly"), "http://w/", 3, 0b10, 9, 0);
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    for (QCheckBox* box : {editor.cbActive, editor.cbWeekdays[1]}) {
        // A box that is not on view for this entry would make the colour check meaningless, so the
        // test stops here.
        ASSERT_TRUE(box->isVisibleTo(&editor));
        const QImage drawn = box->grab().toImage();
        // Samples the last column but one at half height, away from the check mark on the left. A
        // box 61 wide and 17 high is read at (59, 8). The match is exact, so a style that shades
        // the ground would fail.
        const QColor ground = drawn.pixelColor(drawn.width() - 2, drawn.height() / 2);
        EXPECT_EQ(ground, QColor(0, 128, 128)) << box->text().toStdString();
    }
}

} // namespace
} // namespace pagebell::test
