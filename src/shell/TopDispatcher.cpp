// The due-time dispatcher: on each tick, entries whose time has come are opened in the
// browser or handed to the popup list, then retired or re-armed, and the list is saved.
#include "shell/Top.h"

#include "forms/InputHold.h"
#include "forms/Main.h"
#include "forms/Popup.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/Pump.h"
#include "platform/TextCodec.h"
#include "store/Clock.h"
#include "store/DateTime.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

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
    const ClockJump jump = ReadClocks();
    if (jump.wall) {
        qCDebug(lcDispatcher, "the wall clock jumped");
    }
    // Kept for the pass that runs, should this one be skipped.
    clockSetBack_ = clockSetBack_ || jump.setBack;
    if (ticking_) {
        // A pass runs the event loop while the popup grows or waiting events go through; it
        // arms the wake-up again when it ends, so nothing is missed.
        qCDebug(lcDispatcher, "%s skipped: a tick is under way", why);
        return;
    }
    if (openingInFlight_) {
        qCDebug(lcDispatcher, "%s put off: a page is being opened", why);
        passWaiting_ = true; // run as soon as the browser has answered
        return;
    }
    if (app_.frmPopup && app_.frmPopup->IsGrowing()) {
        qCDebug(lcDispatcher, "%s skipped: the popup is growing", why);
        // Come back soon rather than at the next minute.
        WakeTimer->start(1000);
        return;
    }
    ticking_ = true;
    // What the user types or clicks in the editor meanwhile waits for the pass to end, so
    // that no edit runs while the pass changes the list; the editor keeps its focus, cursor and
    // selection. An editor that opens during the tick is held as it opens (ShowEditorAnew).
    editorHold_->Begin(app_.frmMain);
    // The editor gets what waited and the next wake-up is armed even when the pass fails
    // part-way (a save error, for one).
    struct EndOfTick {
        TfrmTop& top;
        ~EndOfTick() {
            top.ticking_ = false;
            top.UpdateUrlViewItem();
            if (top.app_.frmMain && top.app_.frmMain->isVisible()) {
                top.app_.frmMain->ShowEntryStates();
            }
            if (top.waitingChanged_) {
                top.SaveWaitingPages(); // opened or removed from the list during the pass
            }
            top.ArmWakeUp();
            // Also after a pass that found nothing: a time far off gains or loses its year.
            top.UpdateTrayTip();
            top.editorHold_->End(); // last: a key that waited may confirm an entry
        }
    } endOfTick{*this};
    // After a pass that opened or handed over entries, what waited meanwhile runs while the
    // editor's input is still held. A pass that found nothing took microseconds: what waits runs
    // as the event loop gets it back, without a poll of the event queue every minute.
    if (std::exchange(clockSetBack_, false)) {
        RearmFromThePresent();
    }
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
    // Counted in real seconds: on the night the clocks go forward, 03:30 is one hour after
    // 01:30, not two.
    const double seconds =
        std::clamp(app_.services.clock.SecondsUntil(earliest), 0.0, kLongestWakeSeconds);
    WakeTimer->start(static_cast<int>(std::lround(seconds * 1000.0)) + kWakeMarginMs);
}

// The timers count on the steady clock while entries are due by the wall clock: after the
// wall clock is set, or the time zone or daylight saving changes, the wake-up is armed anew.
// A clock set back is told apart from a zone's change by the real-time clock, which the zone
// does not move.
TfrmTop::ClockJump TfrmTop::ReadClocks() {
    const Clock& clock = app_.services.clock;
    const double wall = clock.Now() * kSecondsPerDay;
    const double real = clock.RealSeconds();
    const double steady = clock.SteadySeconds();
    ClockJump jump;
    if (clocksRead_) {
        const double elapsed = steady - lastSteadySeconds_;
        jump.wall = std::abs((wall - lastWallSeconds_) - elapsed) > kClockJumpSeconds;
        jump.setBack = (real - lastRealSeconds_) - elapsed < -kClockJumpSeconds;
    }
    lastWallSeconds_ = wall;
    lastRealSeconds_ = real;
    lastSteadySeconds_ = steady;
    clocksRead_ = true;
    return jump;
}

// An entry that fired while the clock read later than it reads now was re-armed from that
// later moment: left so, a daily entry would skip the real days in between and an interval
// entry would stall for as long as the clock went back. Each repeating entry is armed again
// from the present, as if it had not fired in what is now the future.
void TfrmTop::RearmFromThePresent() {
    const double now = app_.services.clock.Now();
    QStringList rearmed;
    for (int i = 0; i < UrlList->Count(); ++i) {
        TUrl* url = UrlList->UrlAt(i);
        if (url->Active() == 0 || url->IsHeld() || (url->Kind != 1 && url->Kind != 2)) {
            continue;
        }
        const double next = url->CalcNextTime(now);
        if (next != 0 && IsLater(url->GetNextTime(), next)) {
            url->SetNextTime(next);
            rearmed << FromCp932(url->KeyName);
        }
    }
    if (!rearmed.isEmpty()) {
        qCDebug(lcDispatcher, "re-armed from the present: %s", qUtf8Printable(rearmed.join(u' ')));
        SaveUrls();
    }
}

int TfrmTop::CountDueEntries() {
    const EntryScan scan = ScanEntries(app_.services.clock.Now());
    if (scan.due == 0 && ticking_) {
        lastScan_ = scan; // nothing changes: the tick's end arms the wake-up from this walk
    }
    return scan.due;
}

int TfrmTop::CheckDueEntries() {
    const int due = CountDueEntries();
    qCDebug(lcDispatcher, "tick: %d due", due);
    if (due == 0) {
        return 0;
    }
    const int count = UrlList->Count();
    const double now = app_.services.clock.Now();
    QStringList stopped;
    bool handedOver = false;
    for (int i = 0; i < count && i < UrlList->Count(); ++i) {
        TUrl* url = UrlList->UrlAt(i);
        if (!IsDue(url, now)) {
            continue;
        }
        if (due == 1 && PopupItemCount() == 0) {
            StartOpening(url);
            break;
        }
        if (app_.frmPopup) {
            app_.frmPopup->AddUrl(url);
        }
        if (!FinishEntry(url)) {
            stopped << FromCp932(url->KeyName);
        }
        handedOver = true;
    }
    if (handedOver) {
        SaveUrls();
        if (PopupItemCount() > 0) {
            app_.frmPopup->ShowUrlList();
        }
    }
    if (!stopped.isEmpty()) {
        TellStoppedEntries(stopped);
    }
    return due;
}

// A lone due page opens in the browser while the program goes on: a browser that D-Bus starts
// may take 25 s to answer. Its entry waits meanwhile, not due again, and no other pass starts
// before the answer. The opening is recorded in pagebell.json before the browser starts, so
// that a start after a crash in between offers the page ("may have opened") rather than
// opening it a second time.
void TfrmTop::StartOpening(TUrl* url) {
    const WaitingPage page{url->KeyName, url->Url, url->GetNextTime(), false};
    if (sideFile_) {
        sideFile_->Opening = page;
        try {
            WriteSideFile();
        } catch (const std::exception&) {
            // the save that follows the answer tells the user
        }
    }
    url->HoldUntilOpened();
    openingInFlight_ = true;
    qCDebug(lcDispatcher, "opening %s", url->KeyName.c_str());
    const QPointer<TfrmTop> self(this);
    auto copy = std::make_shared<const TUrl>(*url);
    app_.services.launcher.OpenLater(GetBrowserPath(), url->Url,
                                     [self, page, copy](const LaunchResult& result) {
                                         if (self) {
                                             self->OpeningDone(page, *copy, result);
                                         }
                                     });
}

// The entry counts as fired only when the browser said it has the page. One that did not
// open waits in the popup list, and its entry stays armed at the time it was due, in url.dat
// too, so that not even a restart loses it; opening it from the list fires it. An entry that
// the editor changed meanwhile is left as the user made it.
void TfrmTop::OpeningDone(const WaitingPage& page, const TUrl& copy, const LaunchResult& result) {
    openingInFlight_ = false;
    TUrl* url = EntryNamedExactly(page.KeyName);
    const bool unchanged = url && url->Active() != 0 && url->IsHeld() &&
                           !IsLater(url->GetNextTime(), page.DueTime) &&
                           !IsLater(page.DueTime, url->GetNextTime());
    bool stopped = false;
    QString failure;
    if (result.opened) {
        qCDebug(lcDispatcher, "opened %s", page.KeyName.c_str());
        launchFailureTold_ = false;
        stopped = unchanged && !FinishEntry(url);
    } else {
        qCDebug(lcDispatcher, "not opened %s", page.KeyName.c_str());
        failure = QString::fromStdString(result.reason);
        if (app_.frmPopup) {
            app_.frmPopup->AddUrl(&copy);
        }
    }
    // url.dat says what became of the page before the record of its opening goes.
    if (SaveUrls() && sideFile_) {
        sideFile_->Opening.reset();
        SaveWaitingPages();
    }
    if (!failure.isEmpty()) {
        if (app_.frmPopup) {
            app_.frmPopup->ShowUrlList();
        }
        TellLaunchFailure(failure);
    }
    if (stopped) {
        TellStoppedEntries({FromCp932(page.KeyName)});
    }
    if (closing_) {
        EndProgram(); // it waited for this answer
        return;
    }
    if (std::exchange(passWaiting_, false)) {
        QTimer::singleShot(0, this, [this] { RunPass("after opening"); });
    } else {
        ArmWakeUp();
    }
}

TUrl* TfrmTop::EntryNamedExactly(const std::string& keyName) const {
    for (int i = 0; UrlList && i < UrlList->Count(); ++i) {
        if (UrlList->KeyAt(i) == keyName) {
            return UrlList->UrlAt(i);
        }
    }
    return nullptr;
}

// The entry of exactly that name: url.dat may hold two whose names differ only in case.
void TfrmTop::ListedEntryDone(const std::string& keyName) {
    TUrl* url = EntryNamedExactly(keyName);
    if (!url || !url->IsHeld()) {
        return; // fired when it was handed over, or changed in the editor since
    }
    const bool armed = FinishEntry(url); // which lets it go, as any change of its time does
    SaveUrls();
    if (!armed) {
        TellStoppedEntries({FromCp932(url->KeyName)});
    }
}

void TfrmTop::TellLaunchFailure(const QString& reason) {
    if (launchFailureTold_) {
        return;
    }
    launchFailureTold_ = true;
    app_.services.dialogs.Notify(NoticeKind::LaunchFailed,
                                 reason + tr("\n開けなかったページはURLリストに残してあります。"),
                                 QString::fromUtf8(kApplicationTitle));
}

void TfrmTop::TellStoppedEntries(const QStringList& keyNames) {
    qCDebug(lcDispatcher, "stopped %s", qUtf8Printable(keyNames.join(u' ')));
    QStringList quoted;
    for (const QString& key : keyNames) {
        quoted << tr("「%1」").arg(key);
    }
    app_.services.dialogs.Notify(
        NoticeKind::EntryStopped,
        tr("%1は、開いた後の次の時刻が開いた時刻より後になりません"
           "（間隔が0以下など）。\n同じページを開き続けないよう、"
           "このデータを止めました。エディタで時間の指定を直して確定すると、"
           "また動き出します。")
            .arg(quoted.join(tr("、"))),
        QString::fromUtf8(kApplicationTitle));
}

// An entry given once is retired; any other is re-armed from the later of now and the time it
// was due, so that a pass a moment early does not arm it for the same time again. One whose
// schedule gives no time after that (an interval of 0 or less read from a file, say) is
// disarmed instead: no stored value may open a page over and over.
bool TfrmTop::FinishEntry(TUrl* url) {
    if (url->Kind == 0) {
        url->SetActive(0);
        return true;
    }
    const double from = std::max(app_.services.clock.Now(), url->GetNextTime());
    url->UpdateNextTimeFrom(from);
    if (url->Active() != 0 && !IsLater(url->GetNextTime(), from)) {
        url->SetActive(0);
    }
    return url->Active() != 0;
}

} // namespace pagebell
