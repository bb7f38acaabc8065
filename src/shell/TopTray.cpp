// What the tray icon and its menu do.
#include "shell/Top.h"

#include "forms/Main.h"
#include "forms/Popup.h"

#include <QAction>

namespace pagebell {

void TfrmTop::UpdateUrlViewItem() {
    mmUrlView->setVisible(PopupItemCount() > 0);
}

void TfrmTop::TrayMenuAboutToShow() {
    UpdateUrlViewItem();
    if (app_.frmMain) {
        app_.frmMain->UpdateStartupMenu();
    }
}

void TfrmTop::FollowPopupList() {
    UpdateUrlViewItem();
    if (!app_.frmPopup) {
        return;
    }
    connect(app_.frmPopup, &TfrmPopup::ItemsChanged, this, [this] { UpdateUrlViewItem(); });
}

void TfrmTop::OpenEditor() {
    mnuUrlClick();
}

void TfrmTop::TrayDoubleClick() {
    mnuUrlClick();
}

// The open-editor sequence: the key list anew, the fields cleared, no changes pending; an
// editor already open comes to the front.
void TfrmTop::mnuUrlClick() {
    TfrmMain* editor = app_.frmMain;
    if (!editor) {
        return;
    }
    editor->SetKeyList(*UrlList);
    editor->ClearEditor();
    editor->SetScrollWidth();
    if (ticking_) {
        editor->setEnabled(false); // until the tick under way ends
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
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
