// The tray menu's Startup items. They run the editor's registration without a message of
// success; a failure is reported by the editor's operations.
#include "shell/Top.h"

#include "forms/Main.h"

#include <QAction>

namespace pagebell {

// Until the welcome banner's tick does it, the Startup items of both menus are set as soon
// as the event loop runs, when every form exists.
void TfrmTop::FollowStartupShortcut() {
    TfrmMain* editor = app_.frmMain;
    if (!editor) {
        return;
    }
    editor->OnStartupMenuUpdate = [this](bool shortcutExists) {
        mmRegist->setVisible(!shortcutExists);
        mmSDel->setVisible(shortcutExists);
    };
    editor->UpdateStartupMenu();
}

void TfrmTop::mmRegistClick() {
    if (TfrmMain* editor = app_.frmMain) {
        editor->RegistStartup();
        editor->UpdateStartupMenu();
    }
}

void TfrmTop::mmSDelClick() {
    if (TfrmMain* editor = app_.frmMain) {
        editor->DeleteStartup();
        editor->UpdateStartupMenu();
    }
}

} // namespace pagebell
