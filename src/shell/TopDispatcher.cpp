// The due-time dispatcher: on each tick, entries whose time has come are opened in the
// browser or handed to the popup list, then retired or re-armed, and the list is saved.
#include "shell/Top.h"

#include "forms/Main.h"
#include "forms/Popup.h"
#include "platform/Launcher.h"
#include "platform/Pump.h"
#include "store/Clock.h"

#include <QTimer>

namespace pagebell {
namespace {

bool IsDue(const TUrl* url, double now) {
    return url && url->Active != 0 && url->GetNextTime() < now;
}

} // namespace

int TfrmTop::PopupItemCount() const {
    return app_.frmPopup ? app_.frmPopup->ItemCount() : 0;
}

void TfrmTop::Timer1Timer() {
    if (Timer1->interval() == kFirstTickMs) {
        Timer1->setInterval(kTickMs);
    }
    if (app_.frmMain) {
        app_.frmMain->setEnabled(false);
    }
    // The editor comes back even when the tick fails part-way (a save error, for one).
    struct EnableEditor {
        TApp& app;
        ~EnableEditor() {
            if (app.frmMain) {
                app.frmMain->setEnabled(true);
            }
        }
    } enableEditor{app_};
    CheckDueEntries();
    app_.services.pump.ProcessMessages();
}

int TfrmTop::CountDueEntries() const {
    const double now = app_.services.clock.Now();
    int due = 0;
    for (int i = 0; i < UrlList->Count(); ++i) {
        if (IsDue(UrlList->UrlAt(i), now)) {
            ++due;
        }
    }
    return due;
}

void TfrmTop::CheckDueEntries() {
    const int due = CountDueEntries();
    if (due == 0) {
        return;
    }
    const int count = UrlList->Count();
    const double now = app_.services.clock.Now();
    for (int i = 0; i < count && i < UrlList->Count(); ++i) {
        TUrl* url = UrlList->UrlAt(i);
        if (!IsDue(url, now)) {
            continue;
        }
        if (due == 1 && PopupItemCount() == 0) {
            app_.services.launcher.Open(BrowserPath, url->Url);
            FinishEntry(url);
            break;
        }
        if (app_.frmPopup) {
            app_.frmPopup->AddUrl(url);
        }
        FinishEntry(url);
    }
    if (PopupItemCount() > 0) {
        app_.frmPopup->ShowUrlList();
    }
    SaveUrls();
}

void TfrmTop::FinishEntry(TUrl* url) {
    if (url->Kind == 0) {
        url->Active = 0;
    } else {
        url->UpdateNextTime();
    }
}

} // namespace pagebell
