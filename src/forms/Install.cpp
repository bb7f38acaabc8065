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

namespace pagebell {
namespace {

constexpr int kScrollMargin = 12;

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
    built_ = true;
    BuildLayout();
    connect(clbUrlList, &TKeyListBox::UserSelectionChanged, this, [this] { clbUrlListClick(); });
    ybInstall->OnBtnClick = [this](TGlimButton*) { ybInstallBtnClick(); };
    ybClose->OnBtnClick = [this](TGlimButton*) { ybCloseBtnClick(); };
    CenterOnScreen();
}

TfrmInstall::~TfrmInstall() {
    if (app_.frmInstall == this) {
        app_.frmInstall = nullptr;
    }
}

void TfrmInstall::FormCreate() {
    FInstallList = nullptr;
}

void TfrmInstall::ShowInstall(TUrlList& list) {
    EnsureBuilt();
    FInstallList = &list;
    clbUrlList->clear();
    for (int i = 0; i < list.Count(); ++i) {
        clbUrlList->AddKey(list.KeyAt(i));
    }
    AdjustWidth();
    ClearDetail();
    const int result = exec();
    if (result == QDialog::Accepted) {
        InstallChecked();
        if (app_.frmTop) {
            app_.frmTop->SaveUrls();
        }
        app_.services.dialogs.MessageBox(
            QStringLiteral("ここで追加したURLに時間情報を追加してください。"),
            QStringLiteral("お気に入りの追加"), MessageIcon::Information, MessageButtons::Ok);
        if (app_.frmTop) {
            app_.frmTop->OpenEditor();
        }
    }
    FInstallList = nullptr;
}

void TfrmInstall::AdjustWidth() {
    const int widest = clbUrlList->WidestText(font());
    // Each row also holds its check box in front of the text.
    const int checkBox = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                         2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    clbUrlList->SetScrollExtent(widest + kScrollMargin + checkBox);
}

void TfrmInstall::ClearDetail() {
    edUrl->clear();
    mmSetsumei->clear();
    lbSetsumei->hide();
    mmSetsumei->hide();
}

void TfrmInstall::clbUrlListClick() {
    const int row = clbUrlList->SelectedRow();
    if (row >= 0 && FInstallList) {
        ShowDetail(FInstallList->GetUrl(clbUrlList->KeyAt(row)));
    }
}

void TfrmInstall::ShowDetail(const TUrl* url) {
    if (!url) {
        ClearDetail();
        return;
    }
    edUrl->setText(FromCp932(url->Url));
    const bool described = HasText(url->Setsumei);
    if (described) {
        mmSetsumei->setPlainText(FromCp932(url->Setsumei));
    }
    lbSetsumei->setVisible(described);
    mmSetsumei->setVisible(described);
}

void TfrmInstall::ybInstallBtnClick() {
    for (int i = 0; i < clbUrlList->count(); ++i) {
        if (clbUrlList->IsChecked(i)) {
            accept();
            return;
        }
    }
    app_.services.dialogs.ShowError(QStringLiteral("チェックが一つもついていません。"),
                                    QStringLiteral("データの追加"));
}

void TfrmInstall::ybCloseBtnClick() {
    reject();
}

// A key name already in the program's list keeps its place and its spelling there; the entry
// takes everything else from the install file.
void TfrmInstall::InstallChecked() {
    if (!FInstallList || !app_.frmTop) {
        return;
    }
    TUrlList& urls = app_.frmTop->Urls();
    const int count = std::min(FInstallList->Count(), clbUrlList->count());
    for (int i = 0; i < count; ++i) {
        if (!clbUrlList->IsChecked(i)) {
            continue;
        }
        const TUrl* found = FInstallList->GetUrl(clbUrlList->KeyAt(i));
        if (!found) {
            continue;
        }
        TUrl* target = urls.AddKey(found->KeyName);
        const std::string keyName = target->KeyName;
        target->Copy(*found);
        target->KeyName = keyName;
    }
}

void TfrmInstall::showEvent(QShowEvent* event) {
    EnsureBuilt();
    QDialog::showEvent(event);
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
