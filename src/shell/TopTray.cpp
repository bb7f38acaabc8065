// What the tray icon and its menu do.
#include "shell/Top.h"

#include "forms/Main.h"
#include "forms/Popup.h"

#include <QAction>

namespace pagebell {

void TfrmTop::UpdateMenuBeforeShow() {
    mmUrlView->setVisible(PopupItemCount() > 0);
}

void TfrmTop::OpenEditor() {
    mnuUrlClick();
}

void TfrmTop::TrayDoubleClick() {
    mnuUrlClick();
    if (app_.frmMain) {
        app_.frmMain->raise();
        app_.frmMain->activateWindow();
    }
}

// The open-editor sequence: the key list anew, the fields cleared, no changes pending.
void TfrmTop::mnuUrlClick() {
    TfrmMain* editor = app_.frmMain;
    if (!editor) {
        return;
    }
    editor->SetKeyList(*UrlList);
    editor->ClearEditor();
    editor->SetScrollWidth();
    editor->show();
    editor->FChanged = false;
}

void TfrmTop::mnuEndClick() {
    CloseProgram();
}

void TfrmTop::mmUrlViewClick() {
    if (app_.frmPopup) {
        app_.frmPopup->ShowUrlList();
    }
}

void TfrmTop::mmWebClick() {
    if (app_.frmMain) {
        app_.frmMain->ybWebBtnClick();
    }
}

void TfrmTop::mmOkiniClick() {
    if (app_.frmMain) {
        app_.frmMain->ybOkiniBtnClick();
    }
}

} // namespace pagebell
