#include "forms/EntryState.h"
#include "forms/KeyListModel.h"
#include "forms/MainFixture.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>

#include <gmock/gmock.h>

namespace pagebell::test {
namespace {

struct StateCase {
    const char* what;
    std::int32_t kind;
    std::int32_t active;
    const char* next;
    const char* shown;
};

// The clock stands at 2026/12/17 09:00.
TEST(EntryState, TellsTheNextTimeDoneOrSwitchedOff) {
    const StateCase cases[] = {
        {"never scheduled", -1, 0, "2026/12/18 09:00", ""},
        {"once, armed", 0, 1, "2026/12/18 09:00", "12/18 09:00"},
        {"once, opened earlier", 0, 0, "2026/12/16 21:05", "済"},
        {"once, opened this minute", 0, 0, "2026/12/17 09:00", "済"},
        {"once, switched off before its time", 0, 0, "2026/12/24 19:30", "無効"},
        {"interval into next year", 1, 1, "2027/01/05 07:45", "01/05 07:45"},
        {"interval, switched off", 1, 0, "2026/12/17 11:00", "無効"},
        {"periodic, far off", 2, 1, "2028/03/01 00:00", "2028/03/01 00:00"},
        {"periodic, overdue", 2, 1, "2026/12/17 08:59", "12/17 08:59"},
        {"periodic, switched off", 2, 0, "2026/12/16 03:00", "無効"},
    };
    const FakeClock clock(At("2026/12/17 09:00"));
    for (const StateCase& c : cases) {
        TUrl entry(clock);
        entry.Kind = c.kind;
        entry.SetActive(c.active);
        entry.SetNextTime(At(c.next));
        EXPECT_EQ(EntryStateText(entry, clock.Now()), QString::fromUtf8(c.shown)) << c.what;
    }
}

class KeyListStates : public EditorFixture {
protected:
    TKeyListBox& List() { return *Editor().lbUrlList; }
    QCheckBox& Active() { return *Editor().cbActive; }
    TUrl Saved(const std::string& key) {
        TUrlList saved(clock);
        saved.LoadUrlFile(UrlDat());
        return *saved.GetUrl(key);
    }
};

TEST_F(KeyListStates, EachRowShowsWhatItsEntryWillDo) {
    AddGivenTime(QStringLiteral("明日"), "http://a/", "2026/12/18 09:00").SetActive(1);
    AddGivenTime(QStringLiteral("開いた"), "http://b/", "2026/12/16 08:00");
    AddInterval(QStringLiteral("毎時間"), "http://c/", 1, 1).SetActive(1);
    AddPeriodic(QStringLiteral("止めた"), "http://d/", 1, 0, 7, 30);
    AddEntry(QStringLiteral("新しい"), "");
    for (int i = 0; i < Urls().Count(); ++i) {
        Urls().UrlAt(i)->UpdateNextTime();
    }
    OpenEditor();
    QStringList notes;
    for (int row = 0; row < List().count(); ++row) {
        notes << List().NoteAt(row);
    }
    EXPECT_EQ(notes, (QStringList{"12/18 09:00", "済", "12/17 10:00", "無効", ""}));
    // A screen reader hears the key and its state together.
    EXPECT_EQ(List().model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("開いた、済"));
    EXPECT_EQ(List().model()->index(4, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("新しい"));

    // An hour on, the tick has opened the hourly page and moved it on; the list says so.
    clock.Advance(61 * kOneMinute);
    Top().CheckDueEntries();
    EXPECT_EQ(List().NoteAt(2), QStringLiteral("12/17 11:01"));
}

TEST_F(KeyListStates, SwitchingOffKeepsTheScheduleAndSwitchingOnCountsFromNow) {
    TUrl& hourly = AddInterval(QStringLiteral("hourly"), "http://c/", 2, 1);
    hourly.SetActive(1);
    hourly.UpdateNextTime(); // 11:00
    OpenEditor();
    ClickRow(0);
    ASSERT_TRUE(Active().isChecked());
    ASSERT_TRUE(Active().isEnabled());

    Active().click();
    EXPECT_TRUE(Editor().FChanged);
    Editor().ybKakuBtnClick();
    ASSERT_TRUE(Editor().FConfirmed);
    EXPECT_EQ(hourly.Active(), 0);
    EXPECT_EQ(List().NoteAt(0), QStringLiteral("無効"));
    TUrl off = Saved("hourly");
    EXPECT_EQ(off.Active(), 0);
    EXPECT_EQ(off.Kind, 1);
    EXPECT_EQ(off.Interval, 2);

    // Nothing opens while it is off.
    clock.Advance(5 * kOneHour);
    Top().CheckDueEntries();
    EXPECT_TRUE(launcher.launches.empty());

    ClickRow(0);
    EXPECT_FALSE(Active().isChecked());
    Active().click();
    Editor().ybKakuBtnClick();
    ASSERT_TRUE(Editor().FConfirmed);
    EXPECT_EQ(hourly.Active(), 1);
    EXPECT_DOUBLE_EQ(hourly.GetNextTime(), At("2026/12/17 16:00")); // two hours after 14:00
    EXPECT_EQ(List().NoteAt(0), QStringLiteral("12/17 16:00"));
    const TUrl on = Saved("hourly");
    EXPECT_EQ(on.Active(), 1);
    EXPECT_DOUBLE_EQ(on.GetNextTime(), At("2026/12/17 16:00"));
}

// A page that opened once is not switched off: the box stays ticked, and a later time opens
// it again. Switching it off is taken even though its time has passed.
// Names that share their start differ at their end: beside its note, each row keeps both
// ends of its name, so that rows can be told apart, and its tool tip gives the name whole.
TEST_F(KeyListStates, NamesThatShareTheirStartStayApartBesideTheirNotes) {
    const QString first = QStringLiteral("Evening news of the world 0001");
    const QString second = QStringLiteral("Evening news of the world 0002");
    for (const QString& key : {first, second}) {
        AddInterval(key, "http://news.example/", 1, 1).SetActive(1);
    }
    for (int i = 0; i < Urls().Count(); ++i) {
        Urls().UrlAt(i)->UpdateNextTime();
    }
    OpenEditor();
    const QString note = List().NoteAt(0);
    ASSERT_FALSE(note.isEmpty());
    const QImage shown = List().viewport()->grab().toImage();
    const int keyPartWidth =
        List().viewport()->width() - QFontMetrics(List().font()).horizontalAdvance(note) - 8;
    const auto keyPart = [&](int row) {
        const QRect band = List().visualRect(List().model()->index(row, 0));
        return shown.copy(QRect(0, band.top(), keyPartWidth, band.height()));
    };
    EXPECT_NE(keyPart(0), keyPart(1));
    EXPECT_EQ(List().model()->index(1, 0).data(Qt::ToolTipRole).toString(),
              second + QStringLiteral("\n") + List().NoteAt(1));
}

// 済 says that a one-time page has opened. Pages that fell due together wait in the URL list:
// their entries say 待ち until each is opened from there.
TEST_F(KeyListStates, APageThatOnlyWentToTheListIsWaitingNotDone) {
    for (const char* key : {"first", "second"}) {
        AddGivenTime(QString::fromUtf8(key), "http://due.example/", "2026/12/17 08:59")
            .SetActive(1);
    }
    for (int i = 0; i < Urls().Count(); ++i) {
        Urls().UrlAt(i)->UpdateNextTime();
    }
    OpenEditor();
    Top().CheckDueEntries();
    ASSERT_EQ(app->Context().frmPopup->ItemCount(), 2);
    EXPECT_EQ(List().NoteAt(0), QStringLiteral("待ち"));
    EXPECT_EQ(List().NoteAt(1), QStringLiteral("待ち"));
}

TEST_F(KeyListStates, AnOpenedOneTimeEntryIsTickedAndMaySwitchOffWithItsPastTime) {
    AddGivenTime(QStringLiteral("once"), "http://b/", "2026/12/16 08:00");
    OpenEditor();
    ClickRow(0);
    EXPECT_TRUE(Active().isChecked());

    Active().click();
    Editor().ybKakuBtnClick();
    EXPECT_TRUE(Editor().FConfirmed);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Saved("once").Active(), 0);

    Active().click();
    Editor().ybKakuBtnClick();
    EXPECT_FALSE(Editor().FConfirmed);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("過去の時間は指定できません"));
}

} // namespace
} // namespace pagebell::test
