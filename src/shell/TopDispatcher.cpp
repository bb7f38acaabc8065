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

#include <algorithm>
#include <cmath>
#include <limits>

namespace pagebell {
namespace {

// Off unless asked for (QT_LOGGING_RULES="pagebell.dispatcher.debug=true"): each tick then
// says what it did, which lets a run be followed from outside.
Q_LOGGING_CATEGORY(lcDispatcher, "pagebell.dispatcher", QtWarningMsg)

constexpr double kSecondsPerDay = 86400.0;
// The wake-up is never armed further ahead than this (a timer's interval is an int of ms).
constexpr double kLongestWakeSeconds = 6 * 3600.0;
bool IsDue(const TUrl* url, double now) {
    return url && url->DueTime() < now + TfrmTop::kDueToleranceSeconds / kSecondsPerDay;
}

} // namespace

// One walk over the entries' due times finds both the due entries and the earliest due time;
// an entry that is not armed is due at infinity.
TfrmTop::EntryScan TfrmTop::ScanEntries(double now) const {
    const double dueBefore = now + kDueToleranceSeconds / kSecondsPerDay;
    int due = 0;
    double earliest = std::numeric_limits<double>::infinity();
    for (const double next : UrlList->DueTimes()) {
        due += next < dueBefore ? 1 : 0;
        earliest = std::min(earliest, next);
    }
    EntryScan scan;
    scan.due = due;
    scan.armed = earliest < std::numeric_limits<double>::infinity();
    scan.earliest = scan.armed ? earliest : 0;
    scan.listChanges = listChanges_;
    return scan;
}

int TfrmTop::PopupItemCount() const {
    return app_.frmPopup ? app_.frmPopup->ItemCount() : 0;
}

void TfrmTop::Timer1Timer() {
    if (Timer1->interval() == kFirstTickMs) {
        Timer1->setInterval(kTickMs);
    }
    RunPass("tick");
}

void TfrmTop::WakeTimerTimeout() {
    RunPass("wake-up");
}

void TfrmTop::CheckAtOnce() {
    if (Timer1->interval() == kFirstTickMs) {
        return; // the first tick, a few seconds after start, is still to come
    }
    RunPass("clock change");
}

void TfrmTop::RunPass(const char* why) {
    if (WallClockJumped()) {
        qCDebug(lcDispatcher, "the wall clock jumped");
    }
    if (ticking_) {
        // That tick waits on a message box, maybe for hours; it arms the wake-up again when it
        // ends, so nothing is missed and nothing wakes the program meanwhile.
        qCDebug(lcDispatcher, "%s skipped: a tick is under way", why);
        return;
    }
    if (app_.frmPopup && app_.frmPopup->IsGrowing()) {
        qCDebug(lcDispatcher, "%s skipped: the popup is growing", why);
        // Come back soon rather than at the next minute.
        WakeTimer->start(1000);
        return;
    }
    ticking_ = true;
    // Nobody can type into a hidden editor, so it is left alone: disabling a window disables
    // each of its controls in turn, every minute for nothing. An editor that opens during the
    // tick is disabled as it opens (mnuUrlClick).
    if (app_.frmMain && app_.frmMain->isVisible()) {
        app_.frmMain->setEnabled(false);
    }
    // The editor comes back and the next wake-up is armed even when the pass fails part-way
    // (a save error, for one).
    struct EndOfTick {
        TfrmTop& top;
        ~EndOfTick() {
            top.ticking_ = false;
            if (top.app_.frmMain) {
                top.app_.frmMain->setEnabled(true); // nothing to do when it is enabled
            }
            top.ArmWakeUp();
        }
    } endOfTick{*this};
    // After a pass that opened or handed over entries, what waited meanwhile runs while the
    // editor is still disabled. A pass that found nothing took microseconds: what waits runs
    // as the event loop gets it back, without a poll of the event queue every minute.
    if (CheckDueEntries() > 0) {
        app_.services.pump.ProcessMessages();
    }
}

void TfrmTop::ArmWakeUp() {
    if (!WakeTimer || !UrlList) {
        return;
    }
    // The tick's own walk still holds when nothing was stored, deleted or installed since.
    const EntryScan scan = lastScan_ && lastScan_->listChanges == listChanges_
                               ? *lastScan_
                               : ScanEntries(app_.services.clock.Now());
    lastScan_.reset();
    const bool armed = scan.armed;
    const double earliest = scan.earliest;
    if (!armed) {
        WakeTimer->stop();
        return;
    }
    const double seconds = std::clamp((earliest - app_.services.clock.Now()) * kSecondsPerDay, 0.0,
                                      kLongestWakeSeconds);
    WakeTimer->start(static_cast<int>(std::lround(seconds * 1000.0)) + kWakeMarginMs);
}

// The timers count on the steady clock while entries are due by the wall clock: after the
// wall clock is set, or the time zone or daylight saving changes, the wake-up is armed anew.
bool TfrmTop::WallClockJumped() {
    const double wall = app_.services.clock.Now() * kSecondsPerDay;
    const double steady = app_.services.clock.SteadySeconds();
    const bool jumped = clocksRead_ && std::abs((wall - lastWallSeconds_) -
                                                (steady - lastSteadySeconds_)) > kClockJumpSeconds;
    lastWallSeconds_ = wall;
    lastSteadySeconds_ = steady;
    clocksRead_ = true;
    return jumped;
}

int TfrmTop::CountDueEntries() const {
    return ScanEntries(app_.services.clock.Now()).due;
}

int TfrmTop::CheckDueEntries() {
    const EntryScan scan = ScanEntries(app_.services.clock.Now());
    const int due = scan.due;
    qCDebug(lcDispatcher, "tick: %d due", due);
    if (due == 0) {
        if (ticking_) {
            lastScan_ = scan; // nothing changed: the tick's end arms the wake-up from this walk
        }
        return 0;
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
    return due;
}

bool TfrmTop::OpenDueEntry(TUrl* url, QString& failure) {
    const LaunchResult result = app_.services.launcher.Open(GetBrowserPath(), url->Url);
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
        url->SetActive(0);
    } else {
        url->UpdateNextTime();
    }
}

} // namespace pagebell
