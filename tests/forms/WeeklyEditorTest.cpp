/*
 * Checks the weekly schedule of an entry from the rule's text to the editor that makes it and the
 * popup that shows it. Weekdays travel as a bit mask in MaiDay: the editor's check boxes set its
 * bits, WeeklyRuleText turns them into day names, and the list's rule text and tooltip and the
 * popup's details show the result. The editor tests share a fixture with a weekly entry still to
 * be filled in at row 0 and a daily one at row 1.
 */
#include "controls/GlimButton.h"
#include "forms/EntryState.h"
#include "forms/MainFixture.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gmock/gmock.h>

namespace pagebell::test {
namespace {

// Serves both as the MaiType of an entry and as the index in cbType2, so the two numberings must
// agree.
constexpr int kWeekly = 3;
// Bit 0 is Sunday and bit 6 Saturday; Monday and Thursday together give 2 + 16 = 18.
constexpr int kMonday = 1 << 1;
constexpr int kThursday = 1 << 4;

// A rule that cannot be put into words gives an empty text. The mask 0b0111110 has bits 1 to 5
// set, Monday to Friday, while 128 is bit 7, past Saturday. Minutes are padded to two digits,
// hours are not.
TEST(WeeklyRuleText, NamesTheDaysAndTheTime) {
    const FakeClock clock;
    const struct {
        std::int32_t type, days, hour, minute;
        const char* text;
    } cases[] = {
        {kWeekly, kMonday | kThursday, 9, 0, "毎週 月・木 9:00"},
        {kWeekly, 0b0111110, 17, 30, "毎週 月・火・水・木・金 17:30"},
        {kWeekly, 1, 0, 5, "毎週 日 0:05"},
        {kWeekly, 0, 9, 0, ""},   // no day chosen
        {kWeekly, 128, 9, 0, ""}, // no such day
        {kWeekly, 1, 24, 0, ""},
        {1, kMonday, 9, 0, ""}, // daily: its day is no weekday
    };
    for (const auto& c : cases) {
        TUrl entry(clock);
        entry.Kind = 2;
        entry.MaiType = c.type;
        entry.MaiDay = c.days;
        entry.MaiHour = c.hour;
        entry.MaiMin = c.minute;
        EXPECT_EQ(WeeklyRuleText(entry), QString::fromUtf8(c.text)) << c.text;
    }
}

class WeeklyEditor : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        AddEntry(QStringLiteral("weekly"), "http://w/");
        AddPeriodic(QStringLiteral("daily"), "http://d/", 1, 0, 7, 30).SetActive(1);
        OpenEditor();
        ClickRow(0);
        // A widget has the focus only in the active window, and a later check asks for hasFocus().
        QApplication::setActiveWindow(&Editor());
    }
    void ChooseWeekly() {
        Editor().rbMai->click();
        Editor().cbType2->setCurrentIndex(kWeekly);
    }
    bool Shows(QWidget* widget) { return widget->isVisibleTo(&Editor()); }
    QCheckBox& Day(int day) { return *Editor().cbWeekdays[static_cast<std::size_t>(day)]; }
};

TEST_F(WeeklyEditor, WeekdaysTakeThePlaceOfTheDayWhileWeeklyIsChosen) {
    TfrmMain& editor = Editor();
    EXPECT_EQ(editor.cbType2->itemText(kWeekly), QStringLiteral("毎週"));
    ChooseWeekly();
    EXPECT_FALSE(Shows(editor.edDay2));
    EXPECT_FALSE(Shows(editor.lbDay2));
    for (int day = 0; day < 7; ++day) {
        EXPECT_TRUE(Shows(&Day(day))) << day;
        EXPECT_TRUE(Day(day).isEnabled()) << day;
    }
    EXPECT_EQ(Day(0).text(), QStringLiteral("日"));
    EXPECT_EQ(Day(6).text(), QStringLiteral("土"));
    // The row of days fits in the panels, which grow to hold it.
    EXPECT_TRUE(editor.Panel4->rect().contains(Day(6).geometry()));
    EXPECT_TRUE(editor.Panel1->rect().contains(editor.Panel4->geometry()));
    EXPECT_LT(editor.Panel1->geometry().bottom(), editor.ybKaku->geometry().top());

    // Going back to another type must undo the whole change, including the panels' heights, not
    // only swap the widgets.
    editor.cbType2->setCurrentIndex(1);
    EXPECT_TRUE(Shows(editor.edDay2));
    EXPECT_FALSE(Shows(&Day(1)));
    EXPECT_EQ(editor.Panel4->height(), 41);
    EXPECT_EQ(editor.Panel1->height(), 241);
}

TEST_F(WeeklyEditor, AtLeastOneDayIsAskedForThenTheRuleIsStoredAndLoadsBack) {
    TfrmMain& editor = Editor();
    ChooseWeekly();
    editor.edHour2->setText(QStringLiteral("9"));
    editor.edMin2->setText(QStringLiteral("0"));
    // Everything but the day is filled in, so only the empty mask can stop this confirmation.
    editor.ybKakuBtnClick();
    EXPECT_FALSE(editor.FConfirmed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("曜日を選んでください"));
    EXPECT_TRUE(Day(0).hasFocus());

    Day(1).click();
    Day(4).click();
    EXPECT_TRUE(editor.FChanged);
    editor.ybKakuBtnClick();
    ASSERT_TRUE(editor.FConfirmed);
    const TUrl& weekly = *Urls().GetUrl("weekly");
    EXPECT_EQ(weekly.MaiType, kWeekly);
    EXPECT_EQ(weekly.MaiDay, kMonday | kThursday);
    // Thursday 09:00 has come: the next is Monday's.
    EXPECT_DOUBLE_EQ(weekly.GetNextTime(), At("2026/12/21 09:00"));
    EXPECT_EQ(editor.StateTextAt(0), QStringLiteral("12/21 09:00"));
    EXPECT_EQ(editor.RuleTextAt(0), QStringLiteral("毎週 月・木 9:00"));
    EXPECT_EQ(editor.lbUrlList->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("weekly\n12/21 09:00\n毎週 月・木 9:00"));

    // A fresh list read from url.dat shows that the mask reached the file, not just the list in
    // memory.
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.GetUrl("weekly")->MaiDay, kMonday | kThursday);

    // Leaving for the daily row and coming back makes the editor fill its boxes from the stored
    // mask 18: bits 1 and 4 tick the second and fifth box. Filling them must not count as an edit.
    ClickRow(1);
    EXPECT_FALSE(Shows(&Day(1)));
    EXPECT_EQ(editor.edDay2->text(), QStringLiteral("0"));
    ClickRow(0);
    EXPECT_EQ(editor.cbType2->currentIndex(), kWeekly);
    std::vector<bool> ticked;
    for (int day = 0; day < 7; ++day) {
        ticked.push_back(Day(day).isChecked());
    }
    EXPECT_THAT(ticked, testing::ElementsAre(false, true, false, false, true, false, false));
    EXPECT_EQ(editor.edHour2->text(), QStringLiteral("9"));
    EXPECT_FALSE(editor.FChanged);

    // The popup's details say when it comes back.
    TfrmPopup& popup = *app->Context().frmPopup;
    popup.AddUrl(&weekly);
    popup.ShowUrlList();
    popup.lbUrlListMouseMove(popup.lbUrlList->visualItemRect(popup.lbUrlList->item(0)).center());
    popup.mmInfo->trigger();
    // The box that asked for a weekday is still in the list of shown dialogs, so the details are
    // the last one.
    EXPECT_THAT(dialogs.shown.back().text.toStdString(), testing::EndsWith("\n毎週 月・木 9:00"));
}

} // namespace
} // namespace pagebell::test
