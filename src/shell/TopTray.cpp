// What the tray icon and its menu do.
#include "shell/Top.h"

#include "forms/InputHold.h"
#include "forms/Main.h"
#include "forms/Popup.h"
#include "platform/TrayIcon.h"
#include "shell/TrayTip.h"
#include "store/Clock.h"

#include <QAction>

namespace pagebell {

void TfrmTop::UpdateUrlViewItem() {
    mmUrlView->setVisible(PopupItemCount() > 0);
}

// イベント情報 works only with the event-information file, which the editor reads.
void TfrmTop::UpdateEventInfoItem() {
    mmWeb->setVisible(app_.frmMain && app_.frmMain->EventInfoFileExists());
}

void TfrmTop::TrayMenuAboutToShow() {
    UpdateUrlViewItem();
    UpdateEventInfoItem();
    if (app_.frmMain) {
        app_.frmMain->UpdateStartupMenu();
    }
}

void TfrmTop::FollowPopupList() {
    UpdateUrlViewItem();
    if (!app_.frmPopup) {
        return;
    }
    // A pass that hands thousands of pages over brings the menu, the tip and the saved list up
    // to date once, as it ends.
    connect(app_.frmPopup, &TfrmPopup::ItemsChanged, this, [this] {
        if (ticking_) {
            waitingChanged_ = true;
            return;
        }
        UpdateUrlViewItem();
        UpdateTrayTip();
        SaveWaitingPages();
        if (app_.frmMain && app_.frmMain->isVisible()) {
            app_.frmMain->ShowEntryStates();
        }
    });
}

// Before the list is loaded the tip is the program's name alone.
QString TfrmTop::TrayTip() const {
    if (!UrlList) {
        return QString::fromUtf8(kApplicationTitle);
    }
    return TrayTipText(*UrlList, PopupItemCount(), app_.services.clock.Now());
}

void TfrmTop::UpdateTrayTip() {
    app_.services.tray.SetTip(TrayTip());
}

// Comes after the editor's own question (お気に入り asks before the favourites are offered).
void TfrmTop::OpenEditor() {
    ShowEditorAnew();
}

// A double click, an activation on the panel, or a second start of the program: an editor
// that is open only comes to the front, with whatever is typed in it.
void TfrmTop::TrayDoubleClick() {
    TfrmMain* editor = app_.frmMain;
    if (editor && editor->isVisible()) {
        BringEditorForward(*editor);
        return;
    }
    mnuUrlClick();
}

// URLの追加 clears the fields, so input not confirmed yet is settled first; input that could
// not be confirmed stays, in front of the user.
void TfrmTop::mnuUrlClick() {
    TfrmMain* editor = app_.frmMain;
    if (!editor) {
        return;
    }
    if (!editor->SettleUnconfirmedInput()) {
        BringEditorForward(*editor);
        return;
    }
    ShowEditorAnew();
}

// The open-editor sequence: the key list anew, the fields cleared, no changes pending; an
// editor already open comes to the front.
void TfrmTop::ShowEditorAnew() {
    TfrmMain* editor = app_.frmMain;
    if (!editor) {
        return;
    }
    editor->SetKeyList(*UrlList);
    editor->ClearEditor();
    editor->SetScrollWidth();
    editor->show();
    if (ticking_) {
        editorHold_->Begin(editor); // until the tick under way ends
    }
    BringEditorForward(*editor);
    editor->FChanged = false;
}

void TfrmTop::BringEditorForward(TfrmMain& editor) {
    editor.setWindowState(editor.windowState() & ~Qt::WindowMinimized);
    editor.FollowEventInfoFile(); // also when it was open already
    editor.raise();
    editor.activateWindow();
}

void TfrmTop::mnuEndClick() {
    CloseProgram();
}

void TfrmTop::mmUrlViewClick() {
    if (app_.frmPopup) {
        app_.frmPopup->ShowUrlList(TfrmPopup::Focus::Take); // the user asked for it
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
