#pragma once

#include "forms/AppContext.h"

#include <QDialog>
#include <QStringList>

#include <vector>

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
    // with "データの追加" are in the program's list by then and the editor is open. origins[i]
    // tells the user where the list's i-th entry came from. An entry whose key name the
    // program's list already holds is shown as such and cannot be ticked; the list's entry is
    // never overwritten.
    void ShowInstall(TUrlList& list, QStringList origins = {});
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
    QLabel* lbOrigin = nullptr;
    QLineEdit* edOrigin = nullptr;
    // Said of a row whose key name the program's list already holds.
    QLabel* lbPresent = nullptr;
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
    void FillRows(const TUrlList& list);
    void ShowDetail(int row);
    // The row's key name is in the program's list already: the row cannot be added.
    bool IsPresent(int row) const;
    // Adds the ticked rows to the program's list and returns how many rows were left out
    // because the list holds their key name already.
    int InstallChecked();

    TApp& app_;
    bool built_ = false;
    TUrlList* FInstallList = nullptr;
    QStringList origins_;
    std::vector<bool> present_; // one for each row
};

} // namespace pagebell
