// The due-time dispatcher: on each tick, entries whose time has come are opened in the
// browser or handed to the popup list, then retired or re-armed, and the list is saved.
#include "shell/Top.h"

#include "forms/Main.h"
#include "forms/Popup.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/Pump.h"
#include "store/Clock.h"

#include <QLoggingCategory>
#include <QTimer>

namespace pagebell {
namespace {

// Off unless asked for (QT_LOGGING_RULES="pagebell.dispatcher.debug=true"): each tick then
// says what it did, which lets a run be followed from outside.
Q_LOGGING_CATEGORY(lcDispatcher, "pagebell.dispatcher", QtWarningMsg)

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
    if (ticking_ || (app_.frmPopup && app_.frmPopup->IsGrowing())) {
        qCDebug(lcDispatcher, "tick skipped: a tick or the popup's growth is under way");
        return;
    }
    ticking_ = true;
    if (app_.frmMain) {
        app_.frmMain->setEnabled(false);
    }
    // The editor comes back even when the tick fails part-way (a save error, for one).
    struct EndOfTick {
        TApp& app;
        bool& ticking;
        ~EndOfTick() {
            ticking = false;
            if (app.frmMain) {
                app.frmMain->setEnabled(true);
            }
        }
    } endOfTick{app_, ticking_};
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
    qCDebug(lcDispatcher, "tick: %d due", due);
    if (due == 0) {
        return;
    }
    const int count = UrlList->Count();
    const double now = app_.services.clock.Now();
    QString failure;
    for (int i = 0; i < count && i < UrlList->Count(); ++i) {
        TUrl* url = UrlList->UrlAt(i);
        if (!IsDue(url, now)) {
            continue;
        }
        if (due == 1 && PopupItemCount() == 0) {
            OpenDueEntry(url, failure);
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
    if (!failure.isEmpty()) {
        TellLaunchFailure(failure);
    }
}

bool TfrmTop::OpenDueEntry(TUrl* url, QString& failure) {
    const LaunchResult result = app_.services.launcher.Open(BrowserPath, url->Url);
    if (result.opened) {
        qCDebug(lcDispatcher, "opened %s", url->KeyName.c_str());
        launchFailureTold_ = false;
        return true;
    }
    qCDebug(lcDispatcher, "not opened %s", url->KeyName.c_str());
    failure = result.reason;
    if (app_.frmPopup) {
        app_.frmPopup->AddUrl(url);
    }
    return false;
}

void TfrmTop::TellLaunchFailure(const QString& reason) {
    if (launchFailureTold_) {
        return;
    }
    launchFailureTold_ = true;
    app_.services.dialogs.ShowError(
        reason + QStringLiteral("\n開けなかったページはURLリストに残してあります。"),
        QString::fromUtf8(kApplicationTitle));
}

void TfrmTop::FinishEntry(TUrl* url) {
    if (url->Kind == 0) {
        url->Active = 0;
    } else {
        url->UpdateNextTime();
    }
}

} // namespace pagebell
