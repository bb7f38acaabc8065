/*
 * Offers a list of entries with tick boxes and adds the ticked ones to the resident form's list.
 * ShowInstall drives it: it fills the rows, runs the dialog modally and, once accepted, copies,
 * saves, reports and opens the editor. The button handlers add nothing themselves. A row number is
 * the shared index into the offered list, origins_, present_ and the list box, so their order must
 * stay the same.
 */
#include "forms/Install.h"

#include "controls/GlimButton.h"
#include "forms/MainKeyList.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "store/Url.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace pagebell {
namespace {

constexpr int kScrollMargin = 12;

// The cast matters where char is signed: the lead bytes of CP932 text are above 0x7F and would
// compare as negative. Blanks and control characters alone count as no text.
bool HasText(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

} // namespace

TfrmInstall::TfrmInstall(TApp& app, Controls controls) : app_(app) {
    app_.frmInstall = this;
    FormCreate();
    if (controls == Controls::Now) {
        EnsureBuilt();
    }
}

void TfrmInstall::EnsureBuilt() {
    if (built_) {
        return;
    }
    // Set before the work, so that a call arriving during it does not build the controls twice.
    built_ = true;
    BuildLayout();
    connect(clbUrlList, &TKeyListBox::UserSelectionChanged, this, [this] { clbUrlListClick(); });
    ybInstall->OnBtnClick = [this](TGlimButton*) { ybInstallBtnClick(); };
    ybClose->OnBtnClick = [this](TGlimButton*) { ybCloseBtnClick(); };
    CenterOnScreen();
}

TfrmInstall::~TfrmInstall() {
    // Another dialog may have registered itself since; its pointer must stay.
    if (app_.frmInstall == this) {
        app_.frmInstall = nullptr;
    }
}

void TfrmInstall::FormCreate() {
    FInstallList = nullptr;
}

void TfrmInstall::ShowInstall(TUrlList& list, QStringList origins) {
    EnsureBuilt();
    FInstallList = &list;
    origins_ = std::move(origins);
    FillRows(list);
    AdjustWidth();
    ClearDetail();
    // Blocks until the dialog closes; the list and present_ must stay as they are until
    // InstallChecked has run.
    const int result = exec();
    if (result == QDialog::Accepted) {
        const int skipped = InstallChecked();
        if (app_.frmTop) {
            app_.frmTop->SaveUrls();
        }
        const QString done = skipped > 0
                                 ? tr("ここで追加したURLに時間情報を追加してください。\n\n"
                                      "同じ名前がすでにリストにある %1 件は追加していません。")
                                       .arg(skipped)
                                 : tr("ここで追加したURLに時間情報を追加してください。");
        app_.services.dialogs.MessageBox(done, tr("お気に入りの追加"), MessageIcon::Information,
                                         MessageButtons::Ok);
        if (app_.frmTop) {
            app_.frmTop->OpenEditor();
        }
    }
    // The list came by reference and may go away after this call, so the pointer must not outlive
    // it. ShowDetail treats null as no row.
    FInstallList = nullptr;
    origins_.clear();
    present_.clear();
}

// One row an entry, in the list's order, so that a row's number is its entry's also when key
// names repeat.
void TfrmInstall::FillRows(const TUrlList& list) {
    const TUrlList* mine = app_.frmTop ? &app_.frmTop->Urls() : nullptr;
    present_.assign(static_cast<std::size_t>(list.Count()), false);
    clbUrlList->FillRows(
        list.Count(),
        [&](int i, TKeyListBox::Row& row) {
            const std::string& key = list.KeyAt(i);
            const bool present = mine && mine->GetUrl(key);
            present_[static_cast<std::size_t>(i)] = present;
            row.text = present ? tr("%1（登録済み）").arg(FromCp932(key)) : FromCp932(key);
            row.key = key;
            row.width = -1;
            row.check = Qt::Unchecked;
        },
        font());
}

bool TfrmInstall::IsPresent(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < present_.size() &&
           present_[static_cast<std::size_t>(row)];
}

// Needs the rows filled first, as it measures their text. A widest text of 200, an indicator of 13
// and margins of 2 give 200 + 12 + 17 = 229.
void TfrmInstall::AdjustWidth() {
    const int widest = clbUrlList->WidestText(font());
    // Each row also holds its check box in front of the text.
    const int checkBox = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                         2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    clbUrlList->SetScrollExtent(widest + kScrollMargin + checkBox);
}

void TfrmInstall::ClearDetail() {
    edUrl->clear();
    edOrigin->clear();
    mmSetsumei->clear();
    const std::initializer_list<QWidget*> shownForARow{lbOrigin, edOrigin, lbPresent, lbSetsumei,
                                                       mmSetsumei};
    for (QWidget* widget : shownForARow) {
        widget->hide();
    }
}

void TfrmInstall::clbUrlListClick() {
    ShowDetail(clbUrlList->SelectedRow());
}

// A row out of range, such as -1, or a missing list empties the panel. origins_ may be shorter
// than the list; a row without an origin hides that field and its label.
void TfrmInstall::ShowDetail(int row) {
    if (!FInstallList || row < 0 || row >= FInstallList->Count()) {
        ClearDetail();
        return;
    }
    const TUrl* url = FInstallList->UrlAt(row);
    edUrl->setText(FromCp932(url->Url));
    // A long address shows its start, where the site is named.
    edUrl->setCursorPosition(0);
    const QString origin = row < origins_.size() ? origins_[row] : QString();
    edOrigin->setText(origin);
    edOrigin->setCursorPosition(0);
    lbOrigin->setVisible(!origin.isEmpty());
    edOrigin->setVisible(!origin.isEmpty());
    lbPresent->setVisible(IsPresent(row));
    const bool described = HasText(url->Setsumei);
    if (described) {
        mmSetsumei->setPlainText(FromCp932(url->Setsumei));
    }
    lbSetsumei->setVisible(described);
    mmSetsumei->setVisible(described);
}

void TfrmInstall::ybInstallBtnClick() {
    // One ticked row that is new suffices. Ticks on rows already present do not count, so with
    // only those the error appears and the dialog stays open.
    for (int i = 0; i < clbUrlList->count(); ++i) {
        if (clbUrlList->IsChecked(i) && !IsPresent(i)) {
            accept();
            return;
        }
    }
    app_.services.dialogs.ShowError(tr("チェックが一つもついていません。"), tr("データの追加"));
}

void TfrmInstall::ybCloseBtnClick() {
    reject();
}

// An entry already in the program's list stays as the user made it, schedule and all; a
// favourite of the same name is left out, also when an earlier row of this install brought it.
int TfrmInstall::InstallChecked() {
    if (!FInstallList || !app_.frmTop) {
        return 0;
    }
    TUrlList& urls = app_.frmTop->Urls();
    const int count = std::min(FInstallList->Count(), clbUrlList->count());
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        // Tested before the tick, so a row marked present adds to the total whether ticked or not.
        if (IsPresent(i)) {
            ++skipped;
            continue;
        }
        if (!clbUrlList->IsChecked(i)) {
            continue;
        }
        const TUrl* offered = FInstallList->UrlAt(i);
        // Looks in the live list, because present_ dates from when the rows were filled: of two
        // ticked rows with the same new name, the first is added and the second counts as skipped.
        if (urls.GetUrl(offered->KeyName)) {
            ++skipped;
            continue;
        }
        urls.AddKey(offered->KeyName)->Copy(*offered);
    }
    return skipped;
}

void TfrmInstall::showEvent(QShowEvent* event) {
    EnsureBuilt();
    QDialog::showEvent(event);
    // Centred again, since the size or the screen may have changed after the controls were built.
    CenterOnScreen();
}

// The dialog stands in the middle of the screen, also while hidden, so that the welcome
// banner can place itself above it before it opens.
void TfrmInstall::CenterOnScreen() {
    if (const QScreen* shownOn = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shownOn->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace pagebell
