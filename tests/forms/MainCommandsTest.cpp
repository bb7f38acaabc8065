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

const QString kKeyExists = QStringLiteral("同じURL識別文字が存在します");
const QString kBadDate = QStringLiteral("日付データが不正です");

// A valid entry of each kind; the clock stands at 2026/12/17 09:00:00.
enum Kind { kNone = -1, kGiven = 0, kInterval = 1, kPeriodic = 2 };

struct ValidationCase {
    const char* name;
    Kind kind;
    std::function<void(TfrmMain&)> edit;
    std::int32_t code;
    QString message;                          // empty: stored
    std::function<QWidget*(TfrmMain&)> focus; // where the refusal puts the focus
};

void PrintTo(const ValidationCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorConfirm : public EditorFixture, public testing::WithParamInterface<ValidationCase> {};

TEST_P(EditorConfirm, ValidatesTheFieldsOfTheChosenKind) {
    const ValidationCase& c = GetParam();
    TUrl& entry = AddEntry("entry", "http://entry.example/");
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

    EXPECT_EQ(editor.ValidateInput(), c.code);
    editor.ybKakuBtnClick();

    if (c.message.isEmpty()) {
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_TRUE(editor.FConfirmed);
        EXPECT_FALSE(editor.FChanged);
        EXPECT_EQ(SavedKeys(), std::vector<std::string>{"entry"});
        return;
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_EQ(dialogs.shown[0].caption, "確定");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(editor.focusWidget(), c.focus(editor));
    EXPECT_FALSE(editor.FConfirmed);
    EXPECT_EQ(entry.Url, "http://entry.example/");
    EXPECT_EQ(entry.Active(), 0);
    EXPECT_EQ(SavedKeys(), std::vector<std::string>{});
}

auto Set(QLineEdit* TfrmMain::*box, const char* text) {
    return [box, text](TfrmMain& editor) { (editor.*box)->setText(text); };
}
auto Unselect(QComboBox* TfrmMain::*combo) {
    return [combo](TfrmMain& editor) { (editor.*combo)->setCurrentIndex(-1); };
}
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
template <typename Control> auto FocusOn(Control* TfrmMain::*control) {
    return [control](TfrmMain& editor) -> QWidget* { return editor.*control; };
}
auto Both(std::function<void(TfrmMain&)> first, std::function<void(TfrmMain&)> second) {
    return [=](TfrmMain& editor) {
        first(editor);
        second(editor);
    };
}
void Nothing(TfrmMain&) {}

const auto kUrlBox = FocusOn(&TfrmMain::edUrl);
const auto kNoFocus = [](TfrmMain&) -> QWidget* { return nullptr; };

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
        ValidationCase{"PastTime", kGiven, SetDate("2026", "12", "17", "08", "59"), -2,
                       "有効な時間を入力してください", FocusOn(&TfrmMain::edYear)},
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
        ValidationCase{"NoPeriod", kPeriodic, Unselect(&TfrmMain::cbType2), -5,
                       "毎月、毎日、毎時の中から選んでください", FocusOn(&TfrmMain::cbType2)},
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
        ValidationCase{"OtherKindsAreNotChecked", kInterval,
                       Both(Set(&TfrmMain::edDay2, "99"), SetDate("", "", "", "", "")), 0, "",
                       kNoFocus}),
    [](const testing::TestParamInfo<ValidationCase>& param) { return param.param.name; });

TEST_F(EditorCommands, ConfirmedEntryWithoutKindStaysInactive) {
    TUrl& entry = AddEntry("entry", "http://entry.example/");
    OpenEditor();
    ClickRow(0);
    Editor().ybKakuBtnClick();
    EXPECT_TRUE(Editor().FConfirmed);
    EXPECT_EQ(entry.Kind, -1);
    EXPECT_EQ(entry.Active(), 0);
}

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
    editor.rbMai->click();
    editor.cbType2->setCurrentIndex(1); // 毎日
    editor.edHour2->setText("10");
    editor.edMin2->setText("15");
    editor.edUrl->setText("http://例え.example/ページ😀");
    editor.ybKakuBtnClick();
    EXPECT_TRUE(editor.FConfirmed);
    EXPECT_EQ(entry.Kind, 2);
    EXPECT_EQ(entry.Active(), 1);
    EXPECT_EQ(entry.NextTime(), At("2026/12/17 10:15:00"));
    // What CP932 can hold is kept as typed; the rest is percent-encoded, never lost.
    EXPECT_EQ(entry.Url, Cp932("http://例え.example/ページ") + "%F0%9F%98%80");
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.UrlAt(0)->Url, entry.Url);
    EXPECT_EQ(saved.UrlAt(0)->NextTime(), entry.NextTime());
}

struct KeyCase {
    const char* name;
    std::vector<QString> inputs;
    QString message; // empty: nothing shown
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class EditorNewEntryRefusal : public EditorFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditorNewEntryRefusal, LeavesBothListsAlone) {
    AddEntry("News", "http://news.example/");
    AddEntry("ＡＢＣ", "http://abc.example/");
    OpenEditor();
    dialogs.inputs.assign(GetParam().inputs.begin(), GetParam().inputs.end());
    Editor().ybAddBtnClick();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].caption, "新規作成");
    EXPECT_EQ(dialogs.asked[0].prompt, "URL識別用の文字を入力してください。");
    EXPECT_EQ(dialogs.asked[0].initial, "");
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

INSTANTIATE_TEST_SUITE_P(Keys, EditorNewEntryRefusal,
                         testing::Values(KeyCase{"Cancelled", {}, ""}, KeyCase{"Empty", {""}, ""},
                                         KeyCase{"OtherCase", {"nEWS"}, kKeyExists},
                                         KeyCase{"FullWidthOtherCase", {"ａｂｃ"}, kKeyExists},
                                         KeyCase{"UnstorableCharacter",
                                                 {"ニュース😀"},
                                                 "URL識別文字に使えない文字「😀」が含まれています"}),
                         [](const testing::TestParamInfo<KeyCase>& param) {
                             return param.param.name;
                         });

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

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorRenameRefusal,
    testing::Values(KeyCase{"Cancelled", {}, ""}, KeyCase{"Empty", {""}, ""},
                    KeyCase{"Unchanged", {"News"}, ""},
                    KeyCase{"LetterCaseOnly", {"NEWS"}, kKeyExists},
                    KeyCase{"AnotherKeyInOtherCase", {"ａｂｃ"}, kKeyExists},
                    KeyCase{"UnstorableCharacter",
                            {"한국"},
                            "URL識別文字に使えない文字「한」が含まれています"}),
    [](const testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

TEST_F(EditorCommands, RenameOrDeleteWithoutASelectionIsRefused) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    Editor().ybKeyModBtnClick();
    Editor().ybDelBtnClick();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "データを選んでください");
    EXPECT_EQ(dialogs.shown[0].caption, "キー名変更");
    EXPECT_EQ(dialogs.shown[1].text, "データが選択されていません");
    EXPECT_EQ(dialogs.shown[1].caption, "削除");
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(EditorCommands, NewEntryIsAppendedSelectedAndLoaded) {
    AddEntry("News", "http://news.example/");
    AddEntry("天気", "http://weather.example/");
    OpenEditor();
    dialogs.inputs = {" 予定 "}; // taken as typed
    Editor().ybAddBtnClick();
    EXPECT_EQ(Keys(), (QStringList{"News", "天気", " 予定 "}));
    ASSERT_EQ(Urls().Count(), 3);
    EXPECT_EQ(Urls().KeyAt(2), Cp932(" 予定 "));
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Editor().FLoadedIndex, 2);
    EXPECT_TRUE(Editor().edUrl->isEnabled());
    EXPECT_EQ(Editor().focusWidget(), Editor().edUrl);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorCommands, UnconfirmedNewEntryIsWrittenByTheNextSave) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    dialogs.inputs = {"later"};
    Editor().ybAddBtnClick();
    EXPECT_EQ(SavedKeys(), std::vector<std::string>{}); // a new entry alone saves nothing

    ClickRow(0);
    Editor().ybKakuBtnClick();
    EXPECT_THAT(SavedKeys(), ElementsAre("News", "later"));
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    EXPECT_EQ(saved.UrlAt(1)->Kind, -1);
    EXPECT_EQ(saved.UrlAt(1)->Active(), 0);
    EXPECT_EQ(saved.UrlAt(1)->Url, "");
}

TEST_F(EditorCommands, NewEntryAfterARefusedDataMoveStaysOnTheEditedEntry) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
    Editor().edUrl->clear();
    dialogs.inputs = {"later"};
    dialogs.answers = {MessageAnswer::Yes};
    Editor().ybAddBtnClick();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "URLを入力してください");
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
    const std::string savedBefore = ReadFile(UrlDat());
    dialogs.inputs = {"天気予報"};
    Editor().ybKeyModBtnClick();
    EXPECT_EQ(Keys(), (QStringList{"News", "天気予報"}));
    EXPECT_EQ(Urls().KeyAt(1), Cp932("天気予報"));
    EXPECT_EQ(Urls().UrlAt(1)->KeyName, Cp932("天気予報"));
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Editor().edUrl->text(), "http://weather.example/");
    EXPECT_EQ(ReadFile(UrlDat()), savedBefore);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorCommands, DeleteAnsweredNoChangesNothing) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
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
    AddEntry("News", "http://news.example/");
    AddEntry("天気", "http://weather.example/");
    AddEntry("予定", "http://plans.example/");
    OpenEditor();
    ClickRow(1);
    Editor().edUrl->setText("http://changed.example/");
    dialogs.answers = {MessageAnswer::Yes};
    Editor().ybDelBtnClick();
    EXPECT_EQ(Keys(), (QStringList{"News", "予定"}));
    EXPECT_EQ(Urls().Count(), 2);
    EXPECT_EQ(Urls().GetUrl(Cp932("天気")), nullptr);
    EXPECT_THAT(SavedKeys(), ElementsAre("News", Cp932("予定")));
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_FALSE(Editor().FChanged);
    EXPECT_FALSE(Editor().Panel1->isEnabled());
    EXPECT_TRUE(Editor().edUrl->text().isEmpty());

    // The deleted entry's change can no longer reach the entry that took its place.
    ClickRow(1);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Urls().UrlAt(1)->Url, "http://plans.example/");
    EXPECT_EQ(Editor().edUrl->text(), "http://plans.example/");
}

TEST_F(EditorCommands, OpenNowUsesTheTypedTextAndDoubleClickTheStoredAddress) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    ClickRow(0);
    Editor().edUrl->setText("http://typed.example/ページ😀");
    Editor().ybOpenURLBtnClick();
    TKeyListBox& list = *Editor().lbUrlList;
    const QPoint row = list.RowRect(0).center();
    const QPointF at(row);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &doubleClick);
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].browserPath, kBrowser);
    EXPECT_EQ(launcher.launches[0].url, Cp932("http://typed.example/ページ") + "%F0%9F%98%80");
    EXPECT_EQ(launcher.launches[1].browserPath, kBrowser);
    EXPECT_EQ(launcher.launches[1].url, "http://news.example/");
}

struct InfoCase {
    const char* name;
    std::optional<std::string> file; // none: no info.pb at all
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
    if (c.file) {
        WriteFile(paths.ExeFolder() / "info.pb", *c.file);
    }
    OpenEditor();
    Editor().ybWebBtnClick();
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

// A pipe left under the file's name (or a device) is reported, not read until someone writes.
TEST_F(EditorCommands, EventInformationThatIsNoFileIsReportedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((paths.ExeFolder() / "info.pb").c_str(), 0600), 0);
    OpenEditor();
    Editor().ybWebBtnClick();
    EXPECT_TRUE(launcher.launches.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Web取得");
}

const QString kNoAddress = QStringLiteral(
    "情報ファイルにイベント情報のアドレスがありません。\n最新版をダウンロードしてください。");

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
    Editor().L1->trigger();
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_TRUE(Editor().FChanged); // kept until the editor is opened again
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://news.example/");
    EXPECT_EQ(closeRequests, 0);

    Editor().mmENd->trigger();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://news.example/");
}

TEST_F(EditorCommands, MenuItemsRunTheCommands) {
    AddEntry("News", "http://news.example/");
    OpenEditor();
    Editor().mmAdd->trigger();
    Editor().mmMod->trigger();
    Editor().mmDel->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].prompt, "URL識別用の文字を入力してください。");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, "キー名変更");
    EXPECT_EQ(dialogs.shown[1].caption, "削除");
    Editor().mmWeb->trigger();
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].caption, "Web取得");
}

} // namespace
} // namespace pagebell::test
