// The editor's commands: new entry, delete, confirm, rename, opening pages, hiding, exit.
#include "forms/Main.h"

#include "forms/MainKeyList.h"
#include "forms/MainText.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/FileIo.h"
#include "store/InfoFile.h"
#include "store/KeyName.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>
#include <limits>

namespace pagebell {
namespace {

// The dialogs' captions and the messages that more than one command gives.
QString NewCaption() {
    return QCoreApplication::translate("MainCommands", "新規作成");
}
QString DeleteCaption() {
    return QCoreApplication::translate("MainCommands", "削除");
}
QString ConfirmCaption() {
    return QCoreApplication::translate("MainCommands", "確定");
}
QString RenameCaption() {
    return QCoreApplication::translate("MainCommands", "キー名変更");
}
QString WebCaption() {
    return QCoreApplication::translate("MainCommands", "Web取得");
}
QString OpenCaption() {
    return QCoreApplication::translate("MainCommands", "URL起動");
}
QString KeyExists() {
    return QCoreApplication::translate("MainCommands", "同じURL識別文字が存在します");
}
QString ChooseData() {
    return QCoreApplication::translate("MainCommands", "データを選んでください");
}

enum Check : std::int32_t {
    kPassed = 0,
    kNoUrl = -1,
    kBadGivenTime = -2,
    kNoIntervalUnit = -3,
    kBadInterval = -4,
    kNoPeriod = -5,
    kBadDay = -6,
    kBadHour = -7,
    kBadMinute = -8,
    kPastGivenTime = -9,
    kLongInterval = -10,
    kNoWeekday = -11,
};

// The interval units in the order of the unit box, with their lengths in milliseconds.
struct IntervalUnit {
    const char* name;
    std::int64_t milliseconds;
};
constexpr IntervalUnit kIntervalUnits[] = {
    {QT_TRANSLATE_NOOP("MainCommands", "日"), 86'400'000},
    {QT_TRANSLATE_NOOP("MainCommands", "時間"), 3'600'000},
    {QT_TRANSLATE_NOOP("MainCommands", "分"), 60'000},
};

// The longest interval of the unit whose next time, counted from `now`, still falls within
// the year 9999, the last that a date-time can name; never more than the entry's 32 bits hold.
std::int32_t LongestInterval(int unit, double now) {
    constexpr std::int64_t kMsPerDay = 86'400'000;
    const double endOfTime = *TryEncodeDateTime(9999, 12, 31) + 1; // 10000/01/01 00:00
    const std::int64_t room = std::llround((endOfTime - now) * static_cast<double>(kMsPerDay));
    // One millisecond is taken off so that the next time falls before the year 10000, not on its
    // first instant. At 9999/12/31 00:00 the room is 86,400,000 ms, which leaves 0 days, 23 hours
    // or 1,439 minutes.
    const std::int64_t longest = (room - 1) / kIntervalUnits[unit].milliseconds;
    // Both ends of the clamp matter: a clock past the end gives a negative count, which becomes 0,
    // and 8000 years are about 4.2 billion minutes, more than 32 bits with a sign can hold.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(longest, 0, std::numeric_limits<std::int32_t>::max()));
}

QString LongIntervalMessage(int unit, double now) {
    return QCoreApplication::translate("MainCommands", "間隔を1～%1%2の範囲で入力してください")
        .arg(QString::number(LongestInterval(unit, now)),
             QCoreApplication::translate("MainCommands", kIntervalUnits[unit].name));
}

// Both bounds are included.
bool Within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

} // namespace

std::int32_t TfrmMain::ValidateInput() {
    if (edUrl->text().trimmed().isEmpty()) {
        return kNoUrl;
    }
    if (rbSitei->isChecked()) {
        const std::optional<double> given = ComposeDateTime();
        if (!given) {
            return kBadGivenTime;
        }
        // A past time is kept for an entry switched off; it would never open on it.
        if (*given < app_.services.clock.Now() && cbActive->isChecked()) {
            return kPastGivenTime;
        }
    }
    if (rbInterval->isChecked()) {
        const int unit = cbType->currentIndex();
        if (unit < 0 || unit >= static_cast<int>(std::size(kIntervalUnits))) {
            return kNoIntervalUnit;
        }
        if (ExceedsLimit(edInterval->text(), LongestInterval(unit, app_.services.clock.Now()))) {
            return kLongInterval;
        }
        if (ReadInt(edInterval->text(), 0) < 1) {
            return kBadInterval;
        }
    }
    if (rbMai->isChecked()) {
        if (cbType2->currentIndex() < 0) {
            return kNoPeriod;
        }
        if (WeeklyChosen()) {
            if (WeekdayMask() == 0) {
                return kNoWeekday;
            }
        } else if (!Within(ReadInt(edDay2->text(), -1), 0, 31)) {
            return kBadDay;
        }
        if (!Within(ReadInt(edHour2->text(), -1), 0, 23)) {
            return kBadHour;
        }
        if (!Within(ReadInt(edMin2->text(), -1), 0, 59)) {
            return kBadMinute;
        }
    }
    return kPassed;
}

void TfrmMain::ybKakuBtnClick() {
    FConfirmed = false;
    const int row = lbUrlList->SelectedRow();
    if (row < 0) {
        app_.services.dialogs.ShowError(ChooseData(), ConfirmCaption());
        return;
    }
    if (const std::int32_t failed = ValidateInput(); failed != kPassed) {
        const QString badDate = tr("日付データが不正です");
        const struct {
            std::int32_t code;
            QString message;
            QWidget* focus;
        } refusals[] = {
            {kNoUrl, tr("URLを入力してください"), edUrl},
            {kBadGivenTime, tr("有効な時間を入力してください"), edYear},
            {kPastGivenTime, tr("過去の時間は指定できません"), edYear},
            {kNoIntervalUnit, tr("日、時間、分の中から選んでください"), cbType},
            {kBadInterval, tr("間隔を入力してください(1以上)"), edInterval},
            {kLongInterval,
             failed == kLongInterval
                 ? LongIntervalMessage(cbType->currentIndex(), app_.services.clock.Now())
                 : QString(),
             edInterval},
            {kNoPeriod, tr("毎月、毎日、毎時、毎週の中から選んでください"), cbType2},
            {kNoWeekday, tr("曜日を選んでください"), cbWeekdays[0]},
            {kBadDay, badDate, edDay2},
            {kBadHour, badDate, edHour2},
            {kBadMinute, badDate, edMin2},
        };
        for (const auto& refusal : refusals) {
            if (refusal.code == failed) {
                app_.services.dialogs.ShowError(refusal.message, ConfirmCaption());
                refusal.focus->setFocus();
            }
        }
        return;
    }
    StoreEntry(Urls().GetUrl(lbUrlList->KeyAt(row)));
    if (!Top().SaveUrls()) {
        return; // the user has been told; the fields count as changed until a save succeeds
    }
    FConfirmed = true;
    FChanged = false;
    ShowEntryStates();
}

void TfrmMain::ybAddBtnClick() {
    const std::optional<std::string> key =
        AskKeyName(tr("URL識別用の文字を入力してください。"), QString(), NewCaption());
    if (!key) {
        return;
    }
    if (KeyListHolds(*key)) {
        app_.services.dialogs.ShowError(KeyExists(), NewCaption());
        return;
    }
    Urls().AddKey(*key);
    lbUrlList->AddKey(*key);
    lbUrlList->SelectRow(lbUrlList->count() - 1);
    SetScrollWidth();
    lbUrlListClick();
    edUrl->setFocus();
}

// The deleted entry's fields are cleared with it, so they can never be confirmed into
// whichever entry takes its place in the list.
void TfrmMain::ybDelBtnClick() {
    const int row = lbUrlList->SelectedRow();
    if (row < 0) {
        app_.services.dialogs.ShowError(tr("データが選択されていません"), DeleteCaption());
        return;
    }
    if (!app_.services.dialogs.AskYesNo(tr("削除してもよろしいですか？"), DeleteCaption())) {
        return;
    }
    Urls().DelUrl(lbUrlList->KeyAt(row));
    lbUrlList->SelectRow(-1);
    lbUrlList->RemoveRow(row);
    lbUrlList->SelectRow(-1);
    SetScrollWidth();
    ClearEditor();
    Top().SaveUrls();
}

void TfrmMain::ybKeyModBtnClick() {
    const int row = lbUrlList->SelectedRow();
    if (row < 0) {
        app_.services.dialogs.ShowError(ChooseData(), RenameCaption());
        return;
    }
    const QString oldText = lbUrlList->TextAt(row);
    const std::string oldKey = lbUrlList->KeyAt(row);
    const std::optional<std::string> key =
        AskKeyName(tr("新しいURL識別用の文字を入力してください。"), oldText, RenameCaption());
    if (!key || *key == oldKey) {
        return;
    }
    // The old key matches itself, so a change of letter case alone is refused as well.
    if (KeyListHolds(*key)) {
        app_.services.dialogs.ShowError(KeyExists(), RenameCaption());
        return;
    }
    Urls().ChangeKey(oldKey, *key);
    lbUrlList->SetKeyAt(row, *key);
    lbUrlList->SelectRow(row);
    SetScrollWidth();
    lbUrlListClick();
    edUrl->setFocus();
}

std::optional<std::string> TfrmMain::StorableKey(const QString& typed, const QString& caption) {
    Cp932Text key = ToCp932(typed);
    if (!key.bytes) {
        app_.services.dialogs.ShowError(
            tr("URL識別文字に使えない文字「%1」が含まれています").arg(key.unmappable), caption);
    }
    return std::move(key.bytes);
}

std::optional<std::string> TfrmMain::AskKeyName(const QString& prompt, const QString& shown,
                                                const QString& caption) {
    QString initial = shown;
    for (;;) {
        const QString typed = app_.services.dialogs.InputBox(NewCaption(), prompt, initial);
        if (typed.isEmpty() || typed == initial) {
            return std::nullopt;
        }
        if (std::optional<std::string> key = StorableKey(typed, caption)) {
            return key;
        }
        initial = typed; // back in the box, for the user to put right
    }
}

// Compares with KeyNamesEqual, not byte by byte, so a name differing only in letter case counts as
// taken.
bool TfrmMain::KeyListHolds(const std::string& keyName) const {
    for (int i = 0; i < lbUrlList->count(); ++i) {
        if (KeyNamesEqual(lbUrlList->KeyAt(i), keyName)) {
            return true;
        }
    }
    return false;
}

// The editor is served while the browser starts; a page that did not open is said so then.
void TfrmMain::OpenInBrowser(const std::string& url, const QString& caption) {
    const QPointer<TfrmMain> self(this);
    app_.services.launcher.OpenLater(Top().GetBrowserPath(), url,
                                     [self, caption](const LaunchResult& result) {
                                         if (self && !result.opened) {
                                             self->app_.services.dialogs.ShowError(
                                                 QString::fromStdString(result.reason), caption);
                                         }
                                     });
}

void TfrmMain::ybOpenURLBtnClick() {
    OpenInBrowser(UrlToCp932(edUrl->text()), OpenCaption());
}

void TfrmMain::lbUrlListDblClick() {
    const int row = lbUrlList->SelectedRow();
    if (row < 0) {
        return;
    }
    if (const TUrl* entry = Urls().GetUrl(lbUrlList->KeyAt(row))) {
        OpenInBrowser(entry->Url, OpenCaption());
    }
}

// 1 << 20 is 1,048,576 bytes, far more than a single address line needs, yet a bound on what a
// huge file can take up in memory.
constexpr std::size_t kInfoFileReadLimit = 1 << 20;

// Opens the event page that info.pb, beside the program, names.
void TfrmMain::ybWebBtnClick() {
    EnsureBuilt();
    Dialogs& dialogs = app_.services.dialogs;
    const std::filesystem::path path = app_.services.paths.DataFolder() / "info.pb";
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        dialogs.ShowError(tr("情報ファイルが存在しません。\n最新版をダウンロードしてください。"),
                          WebCaption());
        return;
    }
    std::string bytes;
    try {
        // Only the first line counts; a pipe or a device under that name is never waited on.
        bytes = ReadRegularFileStart(path, kInfoFileReadLimit);
    } catch (const StoreError& error) {
        dialogs.ShowError(QString::fromStdString(error.what()), WebCaption());
        return;
    }
    const std::string address = ReadInfoFileAddress(bytes);
    if (address.empty()) {
        dialogs.ShowError(tr("情報ファイルにイベント情報のアドレスがありません。\n"
                             "最新版をダウンロードしてください。"),
                          WebCaption());
        return;
    }
    OpenInBrowser(address, WebCaption());
}

// Asks only this window to close; mmENdClick is the command that goes to Top() to end the program.
void TfrmMain::ybEndBtnClick() {
    close();
}

void TfrmMain::mmENdClick() {
    Top().CloseProgram();
}

} // namespace pagebell
