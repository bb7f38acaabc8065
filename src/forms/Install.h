#pragma once

#include "forms/AppContext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pagebell {

class TGlimButton;
class TKeyListBox;
class TUrl;
class TUrlList;

// The modal dialog in which the user ticks, from the entries of an install file, the ones to
// add to the program's list. It works on the caller's list and keeps no copy of it.
class TfrmInstall final : public QDialog {
    Q_OBJECT

public:
    explicit TfrmInstall(TApp& app, Controls controls = Controls::Now);
    ~TfrmInstall() override;

    // Offers the entries and returns when the dialog has closed; entries ticked and confirmed
    // with "データの追加" are in the program's list by then and the editor is open.
    void ShowInstall(TUrlList& list);
    // Makes the controls if they are not made yet.
    void EnsureBuilt();

    void FormCreate();
    void clbUrlListClick();
    void ybInstallBtnClick();
    void ybCloseBtnClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbSetsumei = nullptr;
    QLineEdit* edUrl = nullptr;
    TKeyListBox* clbUrlList = nullptr;
    QPlainTextEdit* mmSetsumei = nullptr;
    TGlimButton* ybInstall = nullptr;
    TGlimButton* ybClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void CenterOnScreen();
    void AdjustWidth();
    void ClearDetail();
    void ShowDetail(const TUrl* url);
    void InstallChecked();

    TApp& app_;
    bool built_ = false;
    TUrlList* FInstallList = nullptr;
};

} // namespace pagebell
