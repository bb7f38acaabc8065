/*
 * Runs the editor's commands through their handlers, the menu and the key list, and checks the
 * messages, the entries in memory, the saved file and the addresses opened. Answers are queued in
 * dialogs.inputs and dialogs.answers before a command runs; afterwards dialogs.asked and
 * dialogs.shown hold what the user was asked and told, in order. Entries are added before the
 * editor opens, and a row is clicked where a command needs a chosen entry. Larger groups of cases
 * are tables for parameterised tests, whose case names become part of the test names and so must
 * be unique and made of letters, digits or underscores. Keys and addresses are compared as CP932
 * bytes, the text in the widgets as Unicode.
 */
#include "forms/MainFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <functional>

#include <sys/stat.h>

namespace pagebell::test {
namespace {

using testing::ElementsAre;

using EditorCommands = EditorFixture;

// Shared by the tables for new and renamed keys, which must refuse a taken name in the same words.
const QString kKeyExists = QStringLiteral("同じURL識別文字が存在します");
const QString kBadDate = QStringLiteral("日付データが不正です");

// A valid entry of each kind; the clock stands at 2026/12/17 09:00:00.
enum Kind { kNone = -1, kGiven = 0, kInterval = 1, kPeriodic = 2 };

// One row of the table below. The kind goes into the entry before the editor opens, `edit` then
// changes the loaded fields as typing would, and `code` is what ValidateInput() must return.
struct ValidationCase {
    const char* name;
    Kind kind;
    std::function<void(TfrmMain&)> edit;
    // 0 accepts the input; the refusals run from -1 to -10, and the confirm command has to turn
    // each into `message`.
    std::int32_t code;
    QString message;                          // empty: stored
    // Not called for a case that is stored, since the test returns before it gets there.
    std::function<QWidget*(TfrmMain&)> focus; // where the refusal puts the focus
};

// GoogleTest finds this by the argument's type, so it must stay in the type's namespace; without
// it a failing case would be printed as raw bytes.
void PrintTo(const ValidationCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorConfirm : public EditorFixture, public testing::WithParamInterface<ValidationCase> {};

TEST_P(EditorConfirm, ValidatesTheFieldsOfTheChosenKind) {
    const ValidationCase& c = GetParam();
    TUrl& entry = AddEntry("entry", "http://entry.example/");
    // The entry gets valid values for all three kinds, so a case spoils just the field it is
    // about. The given time lies a week after the clock, and the interval is 30 minutes.
    entry.Kind = c.kind;
    entry.SiteiTime = At("2026/12/24 19:30:00");
    entry.IntervalType = 2;
    entry.Interval = 30;
    entry.MaiType = 1;
    entry.MaiDay = 1;
    entry.MaiHour = 3;
    entry.MaiMin = 0;
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    c.edit(editor);

    // Asked directly before the confirm runs. The counts of messages below leave room for the
    // confirm's own message alone, so this call must show nothing itself.
    EXPECT_EQ(editor.ValidateInput(), c.code);
    editor.ybKakuBtnClick();

    if (c.message.isEmpty()) {
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_TRUE(editor.FConfirmed);
        // Matters for the longest intervals: the next time must still fall in a year of four
        // digits.
        EXPECT_LE(DecodeDateTime(entry.GetNextTime()).year, 9999);
        EXPECT_FALSE(editor.FChanged);
        EXPECT_EQ(SavedKeys(), std::vector<std::string>{"entry"});
        return;
    }
    // An ASSERT, as the lines below index the first message.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_EQ(dialogs.shown[0].caption, "確定");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);
    // The window's own focusWidget() is asked, not QApplication's, so the window need not be
    // active.
    EXPECT_EQ(editor.focusWidget(), c.focus(editor));
    EXPECT_FALSE(editor.FConfirmed);
    // A refusal must leave the entry as it was: the old address, still inactive, and nothing
    // written to the file.
    EXPECT_EQ(entry.Url, "http://entry.example/");
    EXPECT_EQ(entry.Active(), 0);
    EXPECT_EQ(SavedKeys(), std::vector<std::string>{});
}

// Takes a pointer to member because the table is built before there is an editor. The text is
// captured as a bare pointer, so it has to outlive the case, as a string literal does.
auto Set(QLineEdit* TfrmMain::*box, const char* text) {
    return [box, text](TfrmMain& editor) { (editor.*box)->setText(text); };
}
// Index -1 is how QComboBox says that nothing is chosen.
auto Unselect(QComboBox* TfrmMain::*combo) {
    return [combo](TfrmMain& editor) { (editor.*combo)->setCurrentIndex(-1); };
}
// Puts in the parts as text, unchecked, so that a case can give 30 February or leave every part
// empty.
auto SetDate(const char* year, const char* month, const char* day, const char* hour,
             const char* minute) {
    return [=](TfrmMain& editor) {
        editor.edYear->setText(year);
        editor.edMonth->setText(month);
        editor.edDay->setText(day);
        editor.edHour->setText(hour);
        editor.edMin->setText(minute);
    };
}
// The control's type is deduced, and the result is turned into QWidget*, so line edits and combo
// boxes can be compared with focusWidget() alike.
template <typename Control> auto FocusOn(Control* TfrmMain::*control) {
    return [control](TfrmMain& editor) -> QWidget* { return editor.*control; };
}
// Runs `first`, then `second`. Both are copied into the result, because the parameters are gone by
// the time a case runs. It is used to spoil two fields at once and see which one is reported.
auto Both(std::function<void(TfrmMain&)> first, std::function<void(TfrmMain&)> second) {
    return [=](TfrmMain& editor) {
        first(editor);
        second(editor);
    };
}
// A unit of -1 leaves no unit chosen, for the case where the missing unit must be reported before
// the range.
auto SetInterval(int unit, const char* count) {
    return [=](TfrmMain& editor) {
        editor.cbType->setCurrentIndex(unit);
        editor.edInterval->setText(count);
    };
}
// Leaves the fields as the entry loaded them.
void Nothing(TfrmMain&) {}

// From 2026/12/17 09:00 the year 9999 ends in 2912092 days and 15 hours.
enum Unit { kDays = 0, kHours = 1, kMinutes = 2 };
// 2912092 days from the clock is 9999/12/31 09:00, and one day more is past that year.
const QString kDaysRange = QStringLiteral("間隔を1～2912092日の範囲で入力してください");
// 2912092 * 24 + 15 = 69890223 hours would land on the first moment of the year 10000, so the
// limit is one hour less.
const QString kHoursRange = QStringLiteral("間隔を1～69890222時間の範囲で入力してください");
// Here the number type sets the limit, not the calendar: 69890222 hours would be 4193413320
// minutes, more than the 2147483647 that a signed 32-bit value holds.
const QString kMinutesRange = QStringLiteral("間隔を1～2147483647分の範囲で入力してください");

const auto kUrlBox = FocusOn(&TfrmMain::edUrl);
// Fills the column for cases that are stored, where no focus is checked.
const auto kNoFocus = [](TfrmMain&) -> QWidget* { return nullptr; };

// The cases fix the limits and the order of the checks. The address comes first, even without a
// kind; the unit comes before the count, and the hour before the minute. 09:00, the clock's own
// minute, is accepted and 08:59 is not. Fields of a kind that is not chosen are ignored, however
// bad. A count too large for 32 bits is out of range (-10) and not "no number" (-4), also with a
// plus sign, blanks around it or leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Checks, EditorConfirm,
    testing::Values(
        ValidationCase{"EmptyUrl", kInterval, Set(&TfrmMain::edUrl, ""), -1,
                       "URLを入力してください", kUrlBox},
        ValidationCase{"EmptyUrlWithoutKind", kNone, Set(&TfrmMain::edUrl, ""), -1,
                       "URLを入力してください", kUrlBox},
        ValidationCase{"NoKindStoresInactive", kNone, Nothing, 0, "", kNoFocus},
        ValidationCase{"FutureTime", kGiven, Nothing, 0, "", kNoFocus},
        ValidationCase{"NowItself", kGiven, SetDate("2026", "12", "17", "09", "00"), 0, "",
                       kNoFocus},
        ValidationCase{"BlanksOnlyUrl", kInterval, Set(&TfrmMain::edUrl, " \t\u3000 "), -1,
                       "URLを入力してください", kUrlBox},
        ValidationCase{"PastTime", kGiven, SetDate("2026", "12", "17", "08", "59"), -9,
                       "過去の時間は指定できません", FocusOn(&TfrmMain::edYear)},
        ValidationCase{"LastYearsDate", kGiven, SetDate("2025", "12", "24", "19", "30"), -9,
                       "過去の時間は指定できません", FocusOn(&TfrmMain::edYear)},
        ValidationCase{"LastMomentOfTheYear9999", kGiven, SetDate("9999", "12", "31", "23", "59"),
                       0, "", kNoFocus},
        ValidationCase{"ThirtiethOfFebruary", kGiven, SetDate("2027", "02", "30", "10", "00"), -2,
                       "有効な時間を入力してください", FocusOn(&TfrmMain::edYear)},
        ValidationCase{"EmptyMinute", kGiven, Set(&TfrmMain::edMin, ""), -2,
                       "有効な時間を入力してください", FocusOn(&TfrmMain::edYear)},
        ValidationCase{"NoIntervalUnit", kInterval, Unselect(&TfrmMain::cbType), -3,
                       "日、時間、分の中から選んでください", FocusOn(&TfrmMain::cbType)},
        ValidationCase{"IntervalZero", kInterval, Set(&TfrmMain::edInterval, "0"), -4,
                       "間隔を入力してください(1以上)", FocusOn(&TfrmMain::edInterval)},
        ValidationCase{"IntervalNegative", kInterval, Set(&TfrmMain::edInterval, "-5"), -4,
                       "間隔を入力してください(1以上)", FocusOn(&TfrmMain::edInterval)},
        ValidationCase{"IntervalNotANumber", kInterval, Set(&TfrmMain::edInterval, "abc"), -4,
                       "間隔を入力してください(1以上)", FocusOn(&TfrmMain::edInterval)},
        ValidationCase{"IntervalOne", kInterval, Set(&TfrmMain::edInterval, "1"), 0, "", kNoFocus},
        ValidationCase{"DaysToTheYear9999", kInterval, SetInterval(kDays, "2912092"), 0, "",
                       kNoFocus},
        ValidationCase{"DaysPastTheYear9999", kInterval, SetInterval(kDays, "2912093"), -10,
                       kDaysRange, FocusOn(&TfrmMain::edInterval)},
        ValidationCase{"HoursToTheYear9999", kInterval, SetInterval(kHours, "69890222"), 0, "",
                       kNoFocus},
        ValidationCase{"HoursPastTheYear9999", kInterval, SetInterval(kHours, "+69890223"), -10,
                       kHoursRange, FocusOn(&TfrmMain::edInterval)},
        ValidationCase{"MostMinutesAnEntryHolds", kInterval, SetInterval(kMinutes, "2147483647"), 0,
                       "", kNoFocus},
        ValidationCase{"MinutesPast32Bits", kInterval, SetInterval(kMinutes, " 2147483648 "), -10,
                       kMinutesRange, FocusOn(&TfrmMain::edInterval)},
        ValidationCase{"IntervalOfManyDigits", kInterval,
                       SetInterval(kDays, "000099999999999999999999999"), -10, kDaysRange,
                       FocusOn(&TfrmMain::edInterval)},
        ValidationCase{"MissingUnitBeforeTheRange", kInterval, SetInterval(-1, "99999999999"), -3,
                       "日、時間、分の中から選んでください", FocusOn(&TfrmMain::cbType)},
        ValidationCase{"NoPeriod", kPeriodic, Unselect(&TfrmMain::cbType2), -5,
                       "毎月、毎日、毎時、毎週の中から選んでください", FocusOn(&TfrmMain::cbType2)},
        ValidationCase{"DayZero", kPeriodic, Set(&TfrmMain::edDay2, "0"), 0, "", kNoFocus},
        ValidationCase{"DayThirtyOne", kPeriodic, Set(&TfrmMain::edDay2, "31"), 0, "", kNoFocus},
        ValidationCase{"DayThirtyTwo", kPeriodic, Set(&TfrmMain::edDay2, "32"), -6, kBadDate,
                       FocusOn(&TfrmMain::edDay2)},
        ValidationCase{"DayEmpty", kPeriodic, Set(&TfrmMain::edDay2, ""), -6, kBadDate,
                       FocusOn(&TfrmMain::edDay2)},
        ValidationCase{"Hour24", kPeriodic, Set(&TfrmMain::edHour2, "24"), -7, kBadDate,
                       FocusOn(&TfrmMain::edHour2)},
        ValidationCase{"HourEmpty", kPeriodic, Set(&TfrmMain::edHour2, ""), -7, kBadDate,
                       FocusOn(&TfrmMain::edHour2)},
        ValidationCase{"Minute60", kPeriodic, Set(&TfrmMain::edMin2, "60"), -8, kBadDate,
                       FocusOn(&TfrmMain::edMin2)},
        ValidationCase{"MinuteEmpty", kPeriodic, Set(&TfrmMain::edMin2, ""), -8, kBadDate,
                       FocusOn(&TfrmMain::edMin2)},
        ValidationCase{"UrlBeforeInterval", kInterval,
                       Both(Set(&TfrmMain::edUrl, ""), Set(&TfrmMain::edInterval, "0")), -1,
                       "URLを入力してください", kUrlBox},
        ValidationCase{"HourBeforeMinute", kPeriodic,
                       Both(Set(&TfrmMain::edMin2, "60"), Set(&TfrmMain::edHour2, "24")), -7,
                       kBadDate, FocusOn(&TfrmMain::edHour2)},
        ValidationCase{"PastTimeOfAnotherKindIsNotChecked", kInterval,
                       SetDate("2026", "12", "17", "08", "59"), 0, "", kNoFocus},
        ValidationCase{"OtherKindsAreNotChecked", kInterval,
                       Both(Set(&TfrmMain::edDay2, "99"), SetDate("", "", "", "", "")), 0, "",
                       kNoFocus}),
    [](const testing::TestParamInfo<ValidationCase>& param) { return param.param.name; });

// An entry without a kind has no time to wait for, so confirming it succeeds but must not arm it.
TEST_F(EditorCommands, ConfirmedEntryWithoutKindStaysInactive) {
    TUrl& entry = AddEntry("entry", "http://entry.example/");
    OpenEditor();
    ClickRow(0);
    Editor().ybKakuBtnClick();
    EXPECT_TRUE(Editor().FConfirmed);
    EXPECT_EQ(entry.Kind, -1);
    EXPECT_EQ(entry.Active(), 0);
}

// With no row chosen there is nothing to validate; the command has to say so instead of touching
// an entry.
TEST_F(EditorCommands, ConfirmWithoutASelectionIsRefused) {
    OpenEditor();
    Editor().ybKakuBtnClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "データを選んでください");
    EXPECT_EQ(dialogs.shown[0].caption, "確定");
    EXPECT_FALSE(Editor().FConfirmed);
}

TEST_F(EditorCommands, ConfirmArmsTheEntryAndSavesIt) {
    TUrl& entry = AddEntry("entry", "http://entry.example/");
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    // click() acts as the user would and emits clicked(), which setChecked() does not.
    editor.rbMai->click();
    editor.cbType2->setCurrentIndex(1); // 毎日
    editor.edHour2->setText("10");
    editor.edMin2->setText("15");
    editor.edUrl->setText("http://例え.example/ページ😀");
    editor.ybKakuBtnClick();
    EXPECT_TRUE(editor.FConfirmed);
    EXPECT_EQ(entry.Kind, 2);
    EXPECT_EQ(entry.Active(), 1);
    // The clock stands at 09:00, so 10:15 is still ahead and the first time falls on the same day,
    // not the next.
    EXPECT_EQ(entry.GetNextTime(), At("2026/12/17 10:15:00"));
    // What CP932 can hold is kept as typed; the rest is percent-encoded, never lost.
    EXPECT_EQ(entry.Url, Cp932("http://例え.example/ページ") + "%F0%9F%98%80");
    // A second list reads the file back under the same clock, so equal values show that the
    // address and the time both survive saving and loading.
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.UrlAt(0)->Url, entry.Url);
    EXPECT_EQ(saved.UrlAt(0)->GetNextTime(), entry.GetNextTime());
}

TEST_F(EditorCommands, UrlIsStoredWithoutTheBlanksAroundIt) {
    const struct {
        const char* typed;
        std::string stored;
    } cases[] = {
        {"  http://entry.example/  ", "http://entry.example/"},
        {"\thttp://entry.example/\t", "http://entry.example/"},
        {"\u3000http://例え.example/\u3000 ", Cp932("http://例え.example/")},
        {" http://entry.example/a b ", "http://entry.example/a b"}, // blanks inside stay
    };
    // One entry serves all the cases; each confirm has to replace the address the one before it
    // stored.
    TUrl& entry = AddInterval("entry", "http://old.example/", 30, 2);
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    for (const auto& c : cases) {
        editor.edUrl->setText(QString::fromUtf8(c.typed));
        editor.ybKakuBtnClick();
        EXPECT_TRUE(editor.FConfirmed) << c.typed;
        EXPECT_FALSE(editor.FChanged) << c.typed;
        EXPECT_EQ(entry.Url, c.stored) << c.typed;
        // The confirm also has to put the trimmed text back into the box; otherwise the box and
        // the entry would differ without the user having typed anything.
        EXPECT_EQ(Cp932(editor.edUrl->text()), c.stored) << c.typed;
        // Loaded afresh in each round, so every confirm must have written the file.
        TUrlList saved(clock);
        saved.LoadUrlFile(UrlDat());
        EXPECT_EQ(saved.UrlAt(0)->Url, c.stored) << c.typed;

        // Open now works from the text in the box, so this shows that the trimmed form is what
        // reaches the browser.
        editor.ybOpenURLBtnClick();
        ASSERT_FALSE(launcher.launches.empty());
        EXPECT_EQ(launcher.launches.back().url, c.stored) << c.typed;
    }
    // Checked once after the loop, because the list of messages is never cleared here.
    EXPECT_TRUE(dialogs.shown.empty());
}

// A key name that CP932 cannot hold is refused by name and asked for again with the typed
// text still in the box, so that the user can put it right.
struct UnstorableKeyCase {
    const char* name;
    // Chooses the command: true renames the chosen entry, false adds a new one. Both must treat
    // such a name alike.
    bool rename;
    QString typed;
    QString message;
    QString corrected; // the second answer; the refused text itself stands for キャンセル
    QStringList keys;  // the key list afterwards
};

void PrintTo(const UnstorableKeyCase& c, std::ostream* out) {
    *out << c.name;
}

// Both commands run in the same setting: one entry, chosen, though adding would not need the
// choice.
class EditorUnstorableKey : public EditorFixture,
                            public testing::WithParamInterface<UnstorableKeyCase> {};

TEST_P(EditorUnstorableKey, IsRefusedByNameAndAskedAgain) {
    const UnstorableKeyCase& c = GetParam();
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
    // The first text answers the first question and the second text answers the question asked
    // again.
    dialogs.inputs = {c.typed, c.corrected};
    if (c.rename) {
        Editor().ybKeyModBtnClick();
    } else {
        Editor().ybAddBtnClick();
    }
    // One message for two answers: the second one ends the command, whether it is a name that can
    // be stored, empty, or the refused text unchanged.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_EQ(dialogs.shown[0].caption, c.rename ? "キー名変更" : "新規作成");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].caption, dialogs.asked[0].caption);
    EXPECT_EQ(dialogs.asked[1].prompt, dialogs.asked[0].prompt);
    // The second question must offer the refused text for correction, not an empty box or the
    // entry's old name.
    EXPECT_EQ(dialogs.asked[1].initial, c.typed);
    EXPECT_EQ(Keys(), c.keys);
    // The counts must agree before the loop indexes both lists by the same number.
    ASSERT_EQ(Urls().Count(), c.keys.size());
    for (int i = 0; i < Urls().Count(); ++i) {
        // The window shows Unicode and the list holds CP932, so each row is converted before the
        // two are compared.
        EXPECT_EQ(Urls().KeyAt(i), Cp932(c.keys[i]));
    }
}

// The message names a whole character, also one like 😀 that takes two UTF-16 units. With several
// that cannot be stored it names the first: 한국 is refused for 한. The three ways out after the
// refusal are a corrected name, the same text again and an empty box; the last two leave the key
// list as it was.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorUnstorableKey,
    testing::Values(UnstorableKeyCase{"NewEntryPutRight",
                                      false,
                                      "ニュース😀",
                                      "URL識別文字に使えない文字「😀」が含まれています",
                                      "ニュース",
                                      {"News", "ニュース"}},
                    UnstorableKeyCase{"NewEntryGivenUp",
                                      false,
                                      "😀ニュース",
                                      "URL識別文字に使えない文字「😀」が含まれています",
                                      "😀ニュース",
                                      {"News"}},
                    UnstorableKeyCase{"NewEntryLeftEmpty",
                                      false,
                                      "天気☀",
                                      "URL識別文字に使えない文字「☀」が含まれています",
                                      "",
                                      {"News"}},
                    UnstorableKeyCase{"RenamePutRight",
                                      true,
                                      "한국 News",
                                      "URL識別文字に使えない文字「한」が含まれています",
                                      "韓国 News",
                                      {"韓国 News"}},
                    UnstorableKeyCase{"RenameGivenUp",
                                      true,
                                      "News🎉",
                                      "URL識別文字に使えない文字「🎉」が含まれています",
                                      "News🎉",
                                      {"News"}}),
    [](const testing::TestParamInfo<UnstorableKeyCase>& param) { return param.param.name; });

// Used for adding and for renaming.
struct KeyCase {
    const char* name;
    // No text at all stands for a cancelled question, while one empty text is an empty box
    // confirmed.
    std::vector<QString> inputs;
    QString message; // empty: nothing shown
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

// Adding with no row chosen, so that a selection appearing afterwards would be noticed.
class EditorNewEntryRefusal : public EditorFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditorNewEntryRefusal, LeavesBothListsAlone) {
    AddEntry("News", "http://news.example/");
    AddEntry("ＡＢＣ", "http://abc.example/");
    OpenEditor();
    dialogs.inputs.assign(GetParam().inputs.begin(), GetParam().inputs.end());
    Editor().ybAddBtnClick();
    // A name already taken ends the command after one question. That differs from a name CP932
    // cannot hold, which is asked for again.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].caption, "新規作成");
    EXPECT_EQ(dialogs.asked[0].prompt, "URL識別用の文字を入力してください。");
    EXPECT_EQ(dialogs.asked[0].initial, "");
    // The window's rows and the stored entries are kept apart, so both are checked; a refusal that
    // changed just one would put them out of step.
    EXPECT_EQ(Keys(), (QStringList{"News", "ＡＢＣ"}));
    EXPECT_EQ(Urls().Count(), 2);
    EXPECT_EQ(SelectedRow(), -1);
    if (GetParam().message.isEmpty()) {
        EXPECT_TRUE(dialogs.shown.empty());
        return;
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, GetParam().message);
    EXPECT_EQ(dialogs.shown[0].caption, "新規作成");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

// Letter case does not tell keys apart: "nEWS" collides with "News", and full-width "ａｂｃ" with
// "ＡＢＣ". Cancelling or leaving the box empty ends the command silently.
INSTANTIATE_TEST_SUITE_P(Keys, EditorNewEntryRefusal,
                         testing::Values(KeyCase{"Cancelled", {}, ""}, KeyCase{"Empty", {""}, ""},
                                         KeyCase{"OtherCase", {"nEWS"}, kKeyExists},
                                         KeyCase{"FullWidthOtherCase", {"ａｂｃ"}, kKeyExists}),
                         [](const testing::TestParamInfo<KeyCase>& param) {
                             return param.param.name;
                         });

// The same checks for renaming, which needs a chosen row and starts from its present name.
class EditorRenameRefusal : public EditorFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditorRenameRefusal, LeavesBothListsAlone) {
    AddEntry("News", "http://news.example/");
    AddEntry("ＡＢＣ", "http://abc.example/");
    OpenEditor();
    ClickRow(0);
    dialogs.inputs.assign(GetParam().inputs.begin(), GetParam().inputs.end());
    Editor().ybKeyModBtnClick();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].caption, "新規作成");
    EXPECT_EQ(dialogs.asked[0].prompt, "新しいURL識別用の文字を入力してください。");
    // The present name is offered for editing, so confirming it untouched is an ordinary case; the
    // table calls it Unchanged.
    EXPECT_EQ(dialogs.asked[0].initial, "News");
    EXPECT_EQ(Keys(), (QStringList{"News", "ＡＢＣ"}));
    EXPECT_EQ(Urls().KeyAt(0), "News");
    if (GetParam().message.isEmpty()) {
        EXPECT_TRUE(dialogs.shown.empty());
        return;
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, GetParam().message);
    EXPECT_EQ(dialogs.shown[0].caption, "キー名変更");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

// The very same name ends silently, but "NEWS" for "News" is refused: the comparison ignores
// letter case and finds the entry's own key. A key can therefore not be changed in letter case
// alone.
INSTANTIATE_TEST_SUITE_P(Keys, EditorRenameRefusal,
                         testing::Values(KeyCase{"Cancelled", {}, ""}, KeyCase{"Empty", {""}, ""},
                                         KeyCase{"Unchanged", {"News"}, ""},
                                         KeyCase{"LetterCaseOnly", {"NEWS"}, kKeyExists},
                                         KeyCase{"AnotherKeyInOtherCase", {"ａｂｃ"}, kKeyExists}),
                         [](const testing::TestParamInfo<KeyCase>& param) {
                             return param.param.name;
                         });

TEST_F(EditorCommands, RenameOrDeleteWithoutASelectionIsRefused) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    Editor().ybKeyModBtnClick();
    Editor().ybDelBtnClick();
    // The messages stand in the order of the two calls, rename first.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "データを選んでください");
    EXPECT_EQ(dialogs.shown[0].caption, "キー名変更");
    EXPECT_EQ(dialogs.shown[1].text, "データが選択されていません");
    EXPECT_EQ(dialogs.shown[1].caption, "削除");
    // The rename has to be refused before the user is asked for a name.
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(EditorCommands, NewEntryIsAppendedSelectedAndLoaded) {
    AddEntry("News", "http://news.example/");
    AddEntry("天気", "http://weather.example/");
    OpenEditor();
    // Unlike an address, a key keeps the blanks around it, in the window and in the list.
    dialogs.inputs = {" 予定 "}; // taken as typed
    Editor().ybAddBtnClick();
    EXPECT_EQ(Keys(), (QStringList{"News", "天気", " 予定 "}));
    ASSERT_EQ(Urls().Count(), 3);
    EXPECT_EQ(Urls().KeyAt(2), Cp932(" 予定 "));
    // The new entry is the third, so its row and the loaded index are both 2.
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Editor().FLoadedIndex, 2);
    EXPECT_TRUE(Editor().edUrl->isEnabled());
    // The user can type the address at once.
    EXPECT_EQ(Editor().focusWidget(), Editor().edUrl);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorCommands, UnconfirmedNewEntryIsWrittenByTheNextSave) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    dialogs.inputs = {"later"};
    Editor().ybAddBtnClick();
    EXPECT_EQ(SavedKeys(), std::vector<std::string>{}); // a new entry alone saves nothing

    // The confirm is made on the other entry, so anything written about "later" comes from saving
    // the whole list.
    ClickRow(0);
    Editor().ybKakuBtnClick();
    EXPECT_THAT(SavedKeys(), ElementsAre("News", "later"));
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    // It comes back as it was created: without a kind, inactive and with an empty address.
    EXPECT_EQ(saved.UrlAt(1)->Kind, -1);
    EXPECT_EQ(saved.UrlAt(1)->Active(), 0);
    EXPECT_EQ(saved.UrlAt(1)->Url, "");
}

TEST_F(EditorCommands, NewEntryAfterARefusedDataMoveStaysOnTheEditedEntry) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
    // An empty address makes the pending change one that cannot be confirmed.
    Editor().edUrl->clear();
    dialogs.inputs = {"later"};
    // Yes to the question about the change tries to confirm it, which is then refused for the
    // empty address.
    dialogs.answers = {MessageAnswer::Yes};
    Editor().ybAddBtnClick();
    // First the question, then the refusal it led to.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "URLを入力してください");
    // The new entry exists in both lists all the same. Just the move to it fails: row 0 stays
    // chosen and loaded with its change pending, so the user's input is not lost.
    EXPECT_EQ(Keys(), (QStringList{"News", "later"}));
    EXPECT_EQ(Urls().Count(), 2);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(Editor().FLoadedIndex, 0);
    EXPECT_TRUE(Editor().FChanged);
}

TEST_F(EditorCommands, RenameReplacesTheKeyInPlaceAndReloads) {
    AddEntry("News", "http://news.example/");
    AddEntry("天気", "http://weather.example/");
    OpenEditor();
    ClickRow(1);
    // Kept so that the end of the test can show that renaming does not write the file.
    const std::string savedBefore = ReadFile(UrlDat());
    dialogs.inputs = {"天気予報"};
    Editor().ybKeyModBtnClick();
    EXPECT_EQ(Keys(), (QStringList{"News", "天気予報"}));
    EXPECT_EQ(Urls().KeyAt(1), Cp932("天気予報"));
    // The key is held by the list and by the entry itself, and both have to change.
    EXPECT_EQ(Urls().UrlAt(1)->KeyName, Cp932("天気予報"));
    // Neither the row nor the address moves; the name is replaced where it stands.
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Editor().edUrl->text(), "http://weather.example/");
    EXPECT_EQ(ReadFile(UrlDat()), savedBefore);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorCommands, DeleteAnsweredNoChangesNothing) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
    // Compared again at the end: answering No must not even rewrite the file with other contents.
    const std::string savedBefore = ReadFile(UrlDat());
    dialogs.answers = {MessageAnswer::No};
    Editor().ybDelBtnClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "削除してもよろしいですか？");
    EXPECT_EQ(dialogs.shown[0].caption, "削除");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Keys(), QStringList{"News"});
    EXPECT_EQ(Urls().Count(), 1);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(ReadFile(UrlDat()), savedBefore);
}

TEST_F(EditorCommands, DeleteAnsweredYesRemovesSavesAndClearsTheEditor) {
    // Three entries with the middle one deleted, so that another entry moves into its row.
    AddEntry("News", "http://news.example/");
    AddEntry("天気", "http://weather.example/");
    AddEntry("予定", "http://plans.example/");
    OpenEditor();
    ClickRow(1);
    // Leaves a change pending on the entry about to go.
    Editor().edUrl->setText("http://changed.example/");
    // A single answer is queued, for the question whether to delete; the pending change must not
    // bring a question of its own.
    dialogs.answers = {MessageAnswer::Yes};
    Editor().ybDelBtnClick();
    EXPECT_EQ(Keys(), (QStringList{"News", "予定"}));
    EXPECT_EQ(Urls().Count(), 2);
    EXPECT_EQ(Urls().GetUrl(Cp932("天気")), nullptr);
    // Unlike adding or renaming, deleting writes the file at once.
    EXPECT_THAT(SavedKeys(), ElementsAre("News", Cp932("予定")));
    // No row is chosen in place of the deleted one, and the input panel is disabled and emptied
    // with it.
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_FALSE(Editor().FChanged);
    EXPECT_FALSE(Editor().Panel1->isEnabled());
    EXPECT_TRUE(Editor().edUrl->text().isEmpty());

    // The deleted entry's change can no longer reach the entry that took its place.
    ClickRow(1);
    // Still the one message from the delete: choosing a row now asks about no change, because
    // FChanged was reset.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Urls().UrlAt(1)->Url, "http://plans.example/");
    EXPECT_EQ(Editor().edUrl->text(), "http://plans.example/");
}

TEST_F(EditorCommands, OpenNowUsesTheTypedTextAndDoubleClickTheStoredAddress) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
    // Typed but not confirmed, so the box and the entry hold different addresses and the two
    // launches can be told apart.
    Editor().edUrl->setText("http://typed.example/ページ😀");
    Editor().ybOpenURLBtnClick();
    TKeyListBox& list = *Editor().lbUrlList;
    // The middle of the row, in the viewport's coordinates, which is what the event expects as its
    // local position.
    const QPoint row = list.RowRect(0).center();
    const QPointF at(row);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Item views receive mouse events through their viewport, so the event goes there and not to
    // the list itself.
    QApplication::sendEvent(list.viewport(), &doubleClick);
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].browserPath, kBrowser);
    // The typed address is encoded for the launch in the way a confirm would store it.
    EXPECT_EQ(launcher.launches[0].url, Cp932("http://typed.example/ページ") + "%F0%9F%98%80");
    EXPECT_EQ(launcher.launches[1].browserPath, kBrowser);
    EXPECT_EQ(launcher.launches[1].url, "http://news.example/");
}

// One content of info.pb and what must come of it.
struct InfoCase {
    const char* name;
    std::optional<std::string> file; // none: no info.pb at all
    // Set when an address must be opened, in which case `message` is not looked at; without it
    // nothing may be opened and `message` must appear.
    std::optional<std::string> opened;
    QString message;
};

void PrintTo(const InfoCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorEventInformation : public EditorFixture,
                               public testing::WithParamInterface<InfoCase> {};

TEST_P(EditorEventInformation, OpensTheSecondFieldOfTheFirstLine) {
    const InfoCase& c = GetParam();
    // With no content given the file is not created, which is a different case from an empty one.
    if (c.file) {
        WriteFile(paths.DataFolder() / "info.pb", *c.file);
    }
    OpenEditor();
    Editor().ybWebBtnClick();
    // Either an address is opened or a message is shown, never both.
    if (c.opened) {
        EXPECT_TRUE(dialogs.shown.empty());
        ASSERT_EQ(launcher.launches.size(), 1u);
        EXPECT_EQ(launcher.launches[0].browserPath, kBrowser);
        EXPECT_EQ(launcher.launches[0].url, *c.opened);
        return;
    }
    EXPECT_TRUE(launcher.launches.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_EQ(dialogs.shown[0].caption, "Web取得");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

// A pipe left under the file's name, or a device, is reported as no file that can be read: not
// read until someone writes, nor taken for a file that names no address.
TEST_F(EditorCommands, EventInformationThatIsNoFileIsReportedWithoutWaiting) {
    const std::filesystem::path info = paths.DataFolder() / "info.pb";
    const struct {
        const char* what;
        // Returns nothing because an ASSERT needs a void function; a failing one leaves this
        // function, not the test.
        std::function<void()> make;
    } cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(info.c_str(), 0600), 0); }},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", info); }},
    };
    OpenEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the round before left, as neither a pipe nor a link can be created under a
        // name in use. For the link, the link itself is removed and not what it points to.
        std::filesystem::remove(info);
        // Each round counts its own message.
        dialogs.shown.clear();
        c.make();
        Editor().ybWebBtnClick();
        EXPECT_TRUE(launcher.launches.empty());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].caption, "Web取得");
        // The message must name the full path. What follows the colon is the reason, which is not
        // fixed here.
        const QString unreadable = QString::fromStdString("ファイル「" + info.string() +
                                                          "」を読み込めません: ");
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(unreadable))
            << dialogs.shown[0].text.toStdString();
    }
}

// One text for a file that is there but gives no address; a file that is not there has its own.
const QString kNoAddress = QStringLiteral(
    "情報ファイルにイベント情報のアドレスがありません。\n最新版をダウンロードしてください。");

// Quotes around a field are taken off, and a line may end in CR LF or LF. Nothing is searched for
// further on: an empty first line does not lead to the second, nor an empty second field to the
// third. One field alone is no address, even if it looks like one.
INSTANTIATE_TEST_SUITE_P(
    Files, EditorEventInformation,
    testing::Values(
        InfoCase{"TwoQuotedFields", "\"Pagebell\", \"http://event.example/info\"\r\n",
                 "http://event.example/info", ""},
        InfoCase{"LaterLinesAndFieldsUnused",
                 "v2,http://event.example/a,http://event.example/b\nx,http://other.example/",
                 "http://event.example/a", ""},
        InfoCase{"OneFieldOnly", "\"http://event.example/info\"\r\n", std::nullopt, kNoAddress},
        InfoCase{"EmptyFile", "", std::nullopt, kNoAddress},
        InfoCase{"EmptyFirstLine", "\r\nv2,http://event.example/", std::nullopt, kNoAddress},
        InfoCase{"EmptySecondField", "v2,,http://event.example/", std::nullopt, kNoAddress},
        InfoCase{"Missing", std::nullopt, std::nullopt,
                 "情報ファイルが存在しません。\n最新版をダウンロードしてください。"}),
    [](const testing::TestParamInfo<InfoCase>& param) { return param.param.name; });

TEST_F(EditorCommands, MinimiseHidesAndExitClosesTheProgram) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
    Editor().edUrl->setText("http://changed.example/");
    dialogs.answers = {MessageAnswer::No}; // the unconfirmed input is let go
    Editor().L1->trigger();
    EXPECT_FALSE(Editor().isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "データ移動");
    EXPECT_FALSE(Editor().FChanged);
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://news.example/");
    // Hiding the window must not ask the program to end.
    EXPECT_EQ(closeRequests, 0);

    // The window is hidden by now, and the menu item still has to work; the test counts the
    // request to close.
    Editor().mmENd->trigger();
    EXPECT_EQ(closeRequests, 1);
    // The input given up earlier must not be stored on the way out either.
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://news.example/");
}

TEST_F(EditorCommands, MenuItemsRunTheCommands) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    // With no row chosen and no answer queued each command stops at its first dialog: adding asks
    // for a name and is cancelled, while renaming and deleting report the missing choice.
    Editor().mmAdd->trigger();
    Editor().mmMod->trigger();
    Editor().mmDel->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].prompt, "URL識別用の文字を入力してください。");
    // Two messages, in the order of the triggers; adding showed none because it was cancelled.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, "キー名変更");
    EXPECT_EQ(dialogs.shown[1].caption, "削除");
    // No info.pb was written in this test, so the command ends in a message and not in a launch.
    Editor().mmWeb->trigger();
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].caption, "Web取得");
}

} // namespace
} // namespace pagebell::test
