/*
 * Drives the editor window through its own controls and checks that boxes and stored entries
 * agree. Entries are put into Urls() before OpenEditor() lists their keys; selecting a row then
 * loads its entry into the boxes and clears FChanged. Edits set FChanged, which decides whether
 * moving to another row asks about storing them. Fake dialogs record each message and hand out
 * queued inputs and answers, so these must be queued before the click that needs them. Times come
 * from a fake clock, which keeps the expected dates fixed.
 */
#include "forms/MainFixture.h"

#include "controls/GlimButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>

#include <gmock/gmock.h>

#include <limits>

namespace pagebell::test {
namespace {

using testing::ElementsAre;

const QString kMoveQuestion = QStringLiteral("データが変更されています。\n確定しますか？");

// Gives the raw texts in the order year, month, day, hour, minute, so leading zeros count in
// comparisons: "05" and "5" differ.
QStringList DateTexts(TfrmMain& editor) {
    return {editor.edYear->text(), editor.edMonth->text(), editor.edDay->text(),
            editor.edHour->text(), editor.edMin->text()};
}

// Takes the parts in the order of DateTexts(). value() yields an empty string past the end, so a
// short list clears the remaining boxes.
void TypeDate(TfrmMain& editor, const QStringList& parts) {
    QLineEdit* boxes[] = {editor.edYear, editor.edMonth, editor.edDay, editor.edHour, editor.edMin};
    for (int i = 0; i < 5; ++i) {
        boxes[i]->setText(parts.value(i));
    }
}

using EditorBinding = EditorFixture;

TEST_F(EditorBinding, OpenedEditorIsClearedAndShowsTheKeys) {
    AddEntry("news", "http://news.example/");
    AddEntry("天気", "http://weather.example/");
    OpenEditor();
    TfrmMain& editor = Editor();
    EXPECT_EQ(Keys(), (QStringList{"news", "天気"}));
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_FALSE(editor.Panel1->isEnabled());
    EXPECT_FALSE(editor.edUrl->isEnabled());
    EXPECT_FALSE(editor.ybOpenURL->isEnabled());
    EXPECT_TRUE(editor.edUrl->text().isEmpty());
    EXPECT_EQ(DateTexts(editor), (QStringList{"", "", "", "", ""}));
    EXPECT_FALSE(editor.FChanged);
    EXPECT_TRUE(dialogs.shown.empty());
}

// A new entry has no kind, so no radio button is checked and both combo boxes stand at -1. The
// date is still filled in: with the clock at 09:00 it offers 10:00. None of this filling may count
// as a change by the user.
TEST_F(EditorBinding, NewEntryLoadsItsDefaults) {
    OpenEditor();
    dialogs.inputs = {"新しいページ"};
    Editor().ybAddBtnClick();
    TfrmMain& editor = Editor();
    EXPECT_FALSE(editor.rbSitei->isChecked());
    EXPECT_FALSE(editor.rbInterval->isChecked());
    EXPECT_FALSE(editor.rbMai->isChecked());
    EXPECT_EQ(editor.edInterval->text(), "0");
    EXPECT_EQ(editor.edDay2->text(), "0");
    EXPECT_EQ(editor.edHour2->text(), "0");
    EXPECT_EQ(editor.edMin2->text(), "0");
    EXPECT_EQ(editor.cbType->currentIndex(), -1);
    EXPECT_EQ(editor.cbType2->currentIndex(), -1);
    EXPECT_EQ(DateTexts(editor), (QStringList{"2026", "12", "17", "10", "00"}));
    EXPECT_TRUE(editor.Panel1->isEnabled());
    EXPECT_TRUE(editor.edUrl->isEnabled());
    EXPECT_TRUE(editor.ybOpenURL->isEnabled());
    EXPECT_FALSE(editor.FChanged);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorBinding, EachKindShowsItsFieldsAndEnablesItsPanel) {
    AddGivenTime("given", "http://given.example/", "2027/01/05 07:08:00");
    AddInterval("interval", "http://interval.example/", 3, 1);
    AddPeriodic("periodic", "http://periodic.example/", 0, 25, 12, 30);
    OpenEditor();
    TfrmMain& editor = Editor();
    struct Expected {
        QRadioButton* checked;
        QWidget* enabled;
    };
    // The entries were added in this order, so the index here is also the row and the kind to
    // expect. Each click must also switch off the button and panel of the row before.
    const Expected expected[] = {{editor.rbSitei, editor.Panel2},
                                 {editor.rbInterval, editor.Panel3},
                                 {editor.rbMai, editor.Panel4}};
    for (int row = 0; row < 3; ++row) {
        ClickRow(row);
        ASSERT_EQ(SelectedRow(), row);
        EXPECT_EQ(editor.FLoadedIndex, row);
        EXPECT_FALSE(editor.FChanged) << row;
        for (QRadioButton* kind : {editor.rbSitei, editor.rbInterval, editor.rbMai}) {
            EXPECT_EQ(kind->isChecked(), kind == expected[row].checked) << row;
        }
        for (QWidget* panel : {editor.Panel2, editor.Panel3, editor.Panel4}) {
            EXPECT_EQ(panel->isEnabled(), panel == expected[row].enabled) << row;
        }
    }
    // The second pass checks values after all kinds have been shown, so leftovers of another kind
    // would be noticed. The interval entry's type 1 appears as 時間 and the periodic entry's type 0
    // as 毎月, which ties the stored numbers to the order of the combo boxes.
    ClickRow(0);
    EXPECT_EQ(editor.edUrl->text(), "http://given.example/");
    EXPECT_EQ(DateTexts(editor), (QStringList{"2027", "01", "05", "07", "08"}));
    EXPECT_EQ(editor.udYear->Position(), 2027);
    ClickRow(1);
    EXPECT_EQ(editor.edInterval->text(), "3");
    EXPECT_EQ(editor.cbType->currentText(), "時間");
    ClickRow(2);
    EXPECT_EQ(editor.cbType2->currentText(), "毎月");
    EXPECT_EQ(editor.edDay2->text(), "25");
    EXPECT_EQ(editor.edHour2->text(), "12");
    EXPECT_EQ(editor.edMin2->text(), "30");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorBinding, EntryWithoutKindKeepsTheSubPanelsAsTheyWere) {
    AddInterval("interval", "http://interval.example/", 3, 1);
    AddEntry("none", "http://none.example/");
    OpenEditor();
    // The interval entry goes first to enable Panel3. The entry without a kind then unchecks the
    // button but leaves the panels alone, so Panel3 is still enabled.
    ClickRow(0);
    ClickRow(1);
    TfrmMain& editor = Editor();
    EXPECT_FALSE(editor.rbInterval->isChecked());
    EXPECT_FALSE(editor.Panel2->isEnabled());
    EXPECT_TRUE(editor.Panel3->isEnabled());
    EXPECT_FALSE(editor.Panel4->isEnabled());
}

// An entry without a given time offers the next full hour of today instead of 1899/12/30.
TEST_F(EditorBinding, EntryWithoutAGivenTimeShowsTheNextFullHour) {
    // The next hour is strictly later: 09:00:00 gives 10:00, not 09:00, and so does 09:59:59. The
    // late cases carry over into the next day, month or year, and 2028 checks that 28 February is
    // followed by the 29th in a leap year.
    const struct {
        const char* now;
        QStringList shown;
    } cases[] = {
        {"2026/12/17 09:20:00", {"2026", "12", "17", "10", "00"}},
        {"2026/12/17 09:00:00", {"2026", "12", "17", "10", "00"}},
        {"2026/12/17 09:59:59", {"2026", "12", "17", "10", "00"}},
        {"2026/12/17 23:20:00", {"2026", "12", "18", "00", "00"}},
        {"2026/12/31 23:59:00", {"2027", "01", "01", "00", "00"}},
        {"2028/02/28 23:05:00", {"2028", "02", "29", "00", "00"}},
    };
    // This reference is read again at the end, after the loop has added six entries, so the test
    // relies on entries staying in place as the list grows.
    TUrl& never = AddInterval("never given", "http://interval.example/", 3, 1);
    TUrl& damaged = AddGivenTime("damaged", "http://damaged.example/", "2030/06/01 05:07:00");
    // A comparison for equality or order with NaN is false, so a test for 0 alone would not
    // recognise this time as missing.
    damaged.SiteiTime = std::numeric_limits<double>::quiet_NaN();
    AddGivenTime("given", "http://given.example/", "2030/06/01 05:07:00");
    ASSERT_EQ(never.SiteiTime, 0.0);
    OpenEditor();
    TfrmMain& editor = Editor();
    for (const auto& c : cases) {
        // The offer is worked out when an entry is loaded, so the clock must be set before the
        // clicks. New entries go to the end of the list, which keeps rows 0 to 2 on the three
        // entries added above.
        clock.Set(At(c.now));
        // The time is part of the name so that each round adds a different key.
        dialogs.inputs = {QStringLiteral("new at ") + c.now};
        editor.ybAddBtnClick();
        EXPECT_EQ(DateTexts(editor), c.shown) << "new entry at " << c.now;
        ClickRow(0);
        EXPECT_EQ(DateTexts(editor), c.shown) << "entry never given a time at " << c.now;
        ClickRow(1);
        EXPECT_EQ(DateTexts(editor), c.shown) << "entry with a damaged time at " << c.now;
        ClickRow(2);
        EXPECT_EQ(DateTexts(editor), (QStringList{"2030", "06", "01", "05", "07"})) << c.now;
        EXPECT_FALSE(editor.FChanged);
    }
    EXPECT_TRUE(dialogs.shown.empty());

    // The time offered is confirmed as it stands.
    clock.Set(At("2026/12/17 23:20:00"));
    ClickRow(0);
    // Choosing this kind replaces a past date with the present, but the offered midnight lies 40
    // minutes ahead and must survive the click. Confirming then writes it to the entry, whose time
    // was 0 until now.
    editor.rbSitei->click();
    EXPECT_EQ(DateTexts(editor), (QStringList{"2026", "12", "18", "00", "00"}));
    editor.ybKakuBtnClick();
    EXPECT_TRUE(editor.FConfirmed);
    EXPECT_EQ(never.SiteiTime, At("2026/12/18 00:00:00"));
}

TEST_F(EditorBinding, GivenTimeButtonReplacesAPastOrInvalidDateWithNow) {
    // The clock stands at 2026/12/17 09:00:00.
    struct Case {
        QStringList typed;
        QStringList shown;
    };
    const QStringList now{"2026", "12", "17", "09", "00"};
    const Case cases[] = {
        {{"2026", "12", "17", "08", "59"}, now},                              // a minute ago
        {{"2027", "2", "30", "10", "00"}, now},                               // 30 February
        {{"", "", "", "", ""}, now},                                          // nothing
        {{"2027", "1", "1", "24", "00"}, now},                                // no such hour
        {{"2026", "12", "17", "09", "00"}, {"2026", "12", "17", "09", "00"}}, // now itself
        {{"2026", "12", "17", "09", "01"}, {"2026", "12", "17", "09", "01"}}, // a minute ahead
        {{"2030", "6", "1", "5", "7"}, {"2030", "6", "1", "5", "7"}},         // as typed
    };
    // An interval entry is used so that choosing the given time is a real change of kind.
    AddInterval("interval", "http://interval.example/", 3, 1);
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    for (const Case& c : cases) {
        // Going back to the interval makes each round start from the other kind. The mark is
        // cleared after the typing, so that the check below proves the click on rbSitei sets it by
        // itself.
        editor.rbInterval->click();
        TypeDate(editor, c.typed);
        editor.FChanged = false;
        editor.rbSitei->click();
        // A date that is accepted keeps its text as typed: the last case still reads "6" and "7"
        // without leading zeros, so the boxes are not rewritten.
        EXPECT_EQ(DateTexts(editor), c.shown) << c.typed.join('/').toStdString();
        EXPECT_TRUE(editor.FChanged);
        EXPECT_TRUE(editor.Panel2->isEnabled());
        EXPECT_FALSE(editor.Panel3->isEnabled());
    }
}

TEST_F(EditorBinding, ChangesOfEveryFieldSetTheMarkAndLoadingClearsIt) {
    AddPeriodic("periodic", "http://periodic.example/", 1, 0, 3, 0);
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    // Each new value differs from the loaded one, because Qt's edits and combo boxes send no
    // change signal when the value stays the same. rbMai is the exception: loading a periodic
    // entry has already checked it, and clicking it again must set the mark all the same.
    const std::function<void()> changes[] = {
        [&] { editor.edUrl->insert("x"); },
        [&] { editor.edInterval->setText("7"); },
        [&] { editor.cbType->setCurrentIndex(2); },
        [&] { editor.cbType2->setCurrentIndex(0); },
        [&] { editor.edMin2->setText("15"); },
        [&] { editor.rbInterval->click(); },
        [&] { editor.rbMai->click(); },
        [&] {
            Click(*editor.udHour2, {5, 3});
        }, // the upper arrow
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // Loading again undoes the change of the last round and clears the mark, so each change is
        // tested alone.
        editor.LoadEntry(Urls().UrlAt(0));
        ASSERT_FALSE(editor.FChanged) << i;
        changes[i]();
        EXPECT_TRUE(editor.FChanged) << i;
    }
    // The arrow raised the loaded hour from 3 to 4; it was the last change, so nothing has
    // reloaded the box since.
    EXPECT_EQ(editor.edHour2->text(), "4");
    editor.ClearEditor();
    EXPECT_FALSE(editor.FChanged);
}

TEST_F(EditorBinding, DataMoveAnsweredNoDropsTheChangeAndShowsTheOtherEntry) {
    AddEntry("first", "http://first.example/");
    AddEntry("second", "http://second.example/");
    OpenEditor();
    ClickRow(0);
    Editor().edUrl->setText("http://changed.example/");
    // The file is compared as a whole to show that answering No writes nothing.
    const std::string savedBefore = ReadFile(UrlDat());
    dialogs.answers = {MessageAnswer::No};

    ClickRow(1);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kMoveQuestion);
    EXPECT_EQ(dialogs.shown[0].caption, "データ移動");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Editor().edUrl->text(), "http://second.example/");
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://first.example/");
    EXPECT_EQ(ReadFile(UrlDat()), savedBefore);
    EXPECT_FALSE(Editor().FChanged);
}

// Yes tries to store first, and an empty address stops that with a second message. The selection
// has to return to row 0 with the mark still set; otherwise the list would point at one entry
// while the boxes held the unsaved edit of another.
TEST_F(EditorBinding, DataMoveAnsweredYesWithAnEmptyUrlStaysOnTheEditedEntry) {
    AddEntry("first", "http://first.example/");
    AddEntry("second", "http://second.example/");
    OpenEditor();
    ClickRow(0);
    Editor().edUrl->clear();
    dialogs.answers = {MessageAnswer::Yes};

    ClickRow(1);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "URLを入力してください");
    EXPECT_EQ(dialogs.shown[1].caption, "確定");
    EXPECT_EQ(dialogs.shown[1].icon, MessageIcon::Error);
    EXPECT_EQ(Editor().focusWidget(), Editor().edUrl);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_TRUE(Editor().edUrl->text().isEmpty());
    EXPECT_TRUE(Editor().FChanged);
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://first.example/");
}

TEST_F(EditorBinding, DataMoveAnsweredYesStoresSavesAndShowsTheOtherEntry) {
    AddEntry("first", "http://first.example/");
    AddEntry("second", "http://second.example/");
    OpenEditor();
    ClickRow(0);
    Editor().edUrl->setText("http://changed.example/");
    dialogs.answers = {MessageAnswer::Yes};

    // The move is made by keyboard here, so the question has to depend on the change of row and
    // not on a mouse click.
    PressKey(*Editor().lbUrlList, Qt::Key_Down);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://changed.example/");
    // A second list reads the file back, which proves that the change reached the disk and not
    // just the entry in memory.
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.UrlAt(0)->Url, "http://changed.example/");
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Editor().FLoadedIndex, 1);
    EXPECT_EQ(Editor().edUrl->text(), "http://second.example/");
    EXPECT_FALSE(Editor().FChanged);
}

// Only a change of row asks. Opening clears the boxes and the selection, so the edit is lost and
// the entry keeps its old address.
TEST_F(EditorBinding, OpeningTheEditorAgainDropsAChangeWithoutAQuestion) {
    AddEntry("first", "http://first.example/");
    OpenEditor();
    ClickRow(0);
    Editor().edUrl->setText("http://changed.example/");
    OpenEditor();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_FALSE(Editor().FChanged);
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://first.example/");
}

TEST_F(EditorBinding, StoreKeepsTheGivenTimeWhenTheDateBoxesHoldNone) {
    TUrl& entry = AddGivenTime("given", "http://given.example/", "2027/01/05 07:08:00");
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    // Month 13 makes the boxes hold no valid date. Storing must then leave the old time in the
    // entry while still taking over the new kind and interval.
    editor.edMonth->setText("13");
    editor.rbInterval->click();
    editor.edInterval->setText("2");
    editor.cbType->setCurrentIndex(0);
    editor.StoreEntry(&entry);
    EXPECT_EQ(entry.Kind, 1);
    EXPECT_EQ(entry.Interval, 2);
    EXPECT_EQ(entry.SiteiTime, At("2027/01/05 07:08:00"));
    EXPECT_EQ(entry.Active(), 1);
    // With cbType at index 0 the interval is added to the clock's value unscaled, so 2 gives Now()
    // + 2.
    EXPECT_EQ(entry.GetNextTime(), clock.Now() + 2);

    // A null entry is reported by a message, and nothing is stored.
    editor.StoreEntry(nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "不明のエラー");
    EXPECT_EQ(dialogs.shown[0].caption, "確定");
}

TEST_F(EditorBinding, ScrollExtentFollowsTheWidestKey) {
    OpenEditor();
    // With no keys the extent is still 12, little enough that there is nothing to scroll.
    EXPECT_EQ(Editor().lbUrlList->ScrollExtent(), 12);
    EXPECT_EQ(Editor().lbUrlList->horizontalScrollBar()->maximum(), 0);

    AddEntry("とても長いキーの名前がこの一覧の幅には収まりきらない", "http://long.example/");
    AddEntry("短い", "http://short.example/");
    OpenEditor();
    // The scroll bar gets its range during layout, so pending events must run before its maximum
    // is read.
    QApplication::processEvents();
    const int extent = Editor().lbUrlList->ScrollExtent();
    EXPECT_GT(extent, Editor().lbUrlList->viewport()->width());
    EXPECT_GT(Editor().lbUrlList->horizontalScrollBar()->maximum(), 0);
}

// Each opening lists the entries as they are then, although the texts and widths of the last
// opening are reused where the same key stands at the same place.
TEST_F(EditorBinding, EachOpeningListsTheEntriesAsTheyAreNow) {
    const QString longKey = "とても長いキーの名前がこの一覧の幅には収まりきらない";
    AddEntry("一", "http://one.example/");
    AddEntry(longKey, "http://long.example/");
    AddEntry("三", "http://three.example/");
    OpenEditor();
    ASSERT_EQ(Keys(), QStringList({"一", longKey, "三"}));
    const int wideExtent = Editor().lbUrlList->ScrollExtent();

    // Deleting the middle key moves the third one up, where it is also renamed, and a new key
    // takes its old row. Only row 0 keeps its key and may reuse its text and width; the extent has
    // to shrink because the widest key is gone.
    Urls().DelUrl(Cp932(longKey));
    Urls().ChangeKey(Cp932("三"), Cp932("参"));
    AddEntry("四", "http://four.example/");
    OpenEditor();
    EXPECT_EQ(Keys(), QStringList({"一", "参", "四"}));
    EXPECT_LT(Editor().lbUrlList->ScrollExtent(), wideExtent);
    for (int row = 0; row < 3; ++row) {
        // The list's own key bytes are compared with the entries, since a matching text alone
        // would not prove that a row leads to the right entry.
        EXPECT_EQ(Editor().lbUrlList->KeyAt(row), Urls().KeyAt(row));
    }

    // The long key returns at row 3 instead of row 1, so it is measured afresh and has to give the
    // same extent as before.
    AddEntry(longKey, "http://long.example/");
    OpenEditor();
    EXPECT_EQ(Keys(), QStringList({"一", "参", "四", longKey}));
    EXPECT_EQ(Editor().lbUrlList->ScrollExtent(), wideExtent);
}

// Keys whose text does not turn back into the same bytes: a character that CP932 has twice
// (0xED40 is shown as 纊, which is stored back as 0xFA5C) and a lone lead byte.
TEST_F(EditorBinding, EveryKeyFindsItsEntryWhateverItsBytes) {
    // Rows 1 and 2 show the same character but are different keys. A lookup through the text would
    // turn ED40 into FA5C and open the wrong entry, so each entry has its own address to reveal
    // which one was loaded.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "http://plain.example/"},
        {"\xED\x40", "http://twice.example/"},
        {"\xFA\x5C", "http://other.example/"},
        {"lone\x81", "http://lone.example/"},
    };
    for (const auto& [key, url] : entries) {
        // The bytes go in directly; passing them through a text conversion would already lose the
        // difference under test.
        Urls().AddKey(key)->Url = url;
    }
    for (int open = 0; open < 2; ++open) { // the second opening reuses what the first converted
        OpenEditor();
        for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
            EXPECT_EQ(Editor().lbUrlList->KeyAt(row), entries[static_cast<std::size_t>(row)].first);
            ClickRow(row);
            EXPECT_EQ(Editor().edUrl->text().toStdString(),
                      entries[static_cast<std::size_t>(row)].second);
        }
    }
}

TEST_F(EditorBinding, StatusBarShowsTheHintOfTheControlUnderThePointer) {
    OpenEditor();
    TfrmMain& editor = Editor();
    const QPointF inside(3, 3);
    // The events are built and sent by hand, so the test does not depend on where the real pointer
    // is.
    QEnterEvent enter(inside, inside, editor.ybKaku->mapToGlobal(inside));
    QApplication::sendEvent(editor.ybKaku, &enter);
    EXPECT_EQ(editor.StatusBar1->currentMessage(),
              "入力したデータを確定します。これを押さないと登録したことになりません。");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor.ybKaku, &leave);
    EXPECT_TRUE(editor.StatusBar1->currentMessage().isEmpty());

    // A control of another window reaches the editor's status bar as well.
    QWidget other;
    other.setStatusTip("ほかの窓のヒント");
    QApplication::sendEvent(&other, &enter);
    EXPECT_EQ(editor.StatusBar1->currentMessage(), "ほかの窓のヒント");
}

} // namespace
} // namespace pagebell::test
