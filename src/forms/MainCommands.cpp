// The editor's commands: new entry, delete, confirm, rename, opening pages, hiding, exit.
#include "forms/Main.h"

#include "forms/MainKeyList.h"
#include "forms/MainText.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "store/Clock.h"
#include "store/FileIo.h"
#include "store/InfoFile.h"
#include "store/KeyName.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace pagebell {
namespace {

const QString kNewCaption = QStringLiteral("新規作成");
const QString kDeleteCaption = QStringLiteral("削除");
const QString kConfirmCaption = QStringLiteral("確定");
const QString kRenameCaption = QStringLiteral("キー名変更");
const QString kWebCaption = QStringLiteral("Web取得");
const QString kOpenCaption = QStringLiteral("URL起動");
const QString kKeyExists = QStringLiteral("同じURL識別文字が存在します");
const QString kChooseData = QStringLiteral("データを選んでください");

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
};

bool Within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

} // namespace

std::int32_t TfrmMain::ValidateInput() {
    if (edUrl->text().isEmpty()) {
        return kNoUrl;
    }
    if (rbSitei->isChecked()) {
        const std::optional<double> given = ComposeDateTime();
        if (!given || *given < app_.services.clock.Now()) {
            return kBadGivenTime;
        }
    }
    if (rbInterval->isChecked()) {
        if (cbType->currentIndex() < 0) {
            return kNoIntervalUnit;
        }
        if (ReadInt(edInterval->text(), 0) < 1) {
            return kBadInterval;
        }
    }
    if (rbMai->isChecked()) {
        if (cbType2->currentIndex() < 0) {
            return kNoPeriod;
        }
        if (!Within(ReadInt(edDay2->text(), -1), 0, 31)) {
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
        app_.services.dialogs.ShowError(kChooseData, kConfirmCaption);
        return;
    }
    if (const std::int32_t failed = ValidateInput(); failed != kPassed) {
        const QString badDate = QStringLiteral("日付データが不正です");
        const struct {
            std::int32_t code;
            QString message;
            QWidget* focus;
        } refusals[] = {
            {kNoUrl, QStringLiteral("URLを入力してください"), edUrl},
            {kBadGivenTime, QStringLiteral("有効な時間を入力してください"), edYear},
            {kNoIntervalUnit, QStringLiteral("日、時間、分の中から選んでください"), cbType},
            {kBadInterval, QStringLiteral("間隔を入力してください(1以上)"), edInterval},
            {kNoPeriod, QStringLiteral("毎月、毎日、毎時の中から選んでください"), cbType2},
            {kBadDay, badDate, edDay2},
            {kBadHour, badDate, edHour2},
            {kBadMinute, badDate, edMin2},
        };
        for (const auto& refusal : refusals) {
            if (refusal.code == failed) {
                app_.services.dialogs.ShowError(refusal.message, kConfirmCaption);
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
}

void TfrmMain::ybAddBtnClick() {
    const QString typed = app_.services.dialogs.InputBox(
        kNewCaption, QStringLiteral("URL識別用の文字を入力してください。"), QString());
    if (typed.isEmpty()) {
        return;
    }
    const std::optional<std::string> key = StorableKey(typed, kNewCaption);
    if (!key) {
        return;
    }
    if (KeyListHolds(*key)) {
        app_.services.dialogs.ShowError(kKeyExists, kNewCaption);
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
        app_.services.dialogs.ShowError(QStringLiteral("データが選択されていません"),
                                        kDeleteCaption);
        return;
    }
    if (!app_.services.dialogs.AskYesNo(QStringLiteral("削除してもよろしいですか？"),
                                        kDeleteCaption)) {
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
        app_.services.dialogs.ShowError(kChooseData, kRenameCaption);
        return;
    }
    const QString oldText = lbUrlList->TextAt(row);
    const std::string oldKey = lbUrlList->KeyAt(row);
    const QString typed = app_.services.dialogs.InputBox(
        kNewCaption, QStringLiteral("新しいURL識別用の文字を入力してください。"), oldText);
    if (typed.isEmpty() || typed == oldText) {
        return;
    }
    const std::optional<std::string> key = StorableKey(typed, kRenameCaption);
    if (!key || *key == oldKey) {
        return;
    }
    // The old key matches itself, so a change of letter case alone is refused as well.
    if (KeyListHolds(*key)) {
        app_.services.dialogs.ShowError(kKeyExists, kRenameCaption);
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
            QStringLiteral("URL識別文字に使えない文字「%1」が含まれています").arg(key.unmappable),
            caption);
    }
    return std::move(key.bytes);
}

bool TfrmMain::KeyListHolds(const std::string& keyName) const {
    for (int i = 0; i < lbUrlList->count(); ++i) {
        if (KeyNamesEqual(lbUrlList->KeyAt(i), keyName)) {
            return true;
        }
    }
    return false;
}

void TfrmMain::OpenInBrowser(const std::string& url, const QString& caption) {
    const LaunchResult result = app_.services.launcher.Open(Top().GetBrowserPath(), url);
    if (!result.opened) {
        app_.services.dialogs.ShowError(result.reason, caption);
    }
}

void TfrmMain::ybOpenURLBtnClick() {
    OpenInBrowser(UrlToCp932(edUrl->text()), kOpenCaption);
}

void TfrmMain::lbUrlListDblClick() {
    const int row = lbUrlList->SelectedRow();
    if (row < 0) {
        return;
    }
    if (const TUrl* entry = Urls().GetUrl(lbUrlList->KeyAt(row))) {
        OpenInBrowser(entry->Url, kOpenCaption);
    }
}

constexpr std::size_t kInfoFileReadLimit = 1 << 20;

// Opens the event page that info.pb, beside the program, names.
void TfrmMain::ybWebBtnClick() {
    EnsureBuilt();
    Dialogs& dialogs = app_.services.dialogs;
    const std::filesystem::path path = app_.services.paths.ExeFolder() / "info.pb";
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        dialogs.ShowError(
            QStringLiteral("情報ファイルが存在しません。\n最新版をダウンロードしてください。"),
            kWebCaption);
        return;
    }
    std::string bytes;
    try {
        // Only the first line counts; a pipe or a device under that name is never waited on.
        bytes = ReadRegularFileStart(path, kInfoFileReadLimit);
    } catch (const StoreError& error) {
        dialogs.ShowError(QString::fromStdString(error.what()), kWebCaption);
        return;
    }
    const std::string address = ReadInfoFileAddress(bytes);
    if (address.empty()) {
        dialogs.ShowError(QStringLiteral("情報ファイルにイベント情報のアドレスがありません。\n"
                                         "最新版をダウンロードしてください。"),
                          kWebCaption);
        return;
    }
    OpenInBrowser(address, kWebCaption);
}

void TfrmMain::ybEndBtnClick() {
    close();
}

void TfrmMain::mmENdClick() {
    Top().CloseProgram();
}

} // namespace pagebell
