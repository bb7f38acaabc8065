#pragma once

#include "forms/AppContext.h"
#include "platform/Launcher.h"
#include "store/SideFile.h"
#include "store/Url.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QTimer;

namespace pagebell {

class InputHold;

// The resident form: never shown, alive for the whole run. It owns the entry list, the tray
// icon and its menu, the dispatcher's timer and the browser path.
class TfrmTop final : public QWidget, public ResidentForm {
    Q_OBJECT
public:
    // The dispatcher's first tick comes soon after start, the later ones every minute.
    static constexpr int kFirstTickMs = 5000;
    static constexpr int kTickMs = 60000;
    // Besides the minute tick, a wake-up comes just after the earliest due time, so entries
    // open on time. An entry counts as due this much before its time, so that a tick that
    // comes a moment early, and entries due within the same moment, are handled together.
    static constexpr double kDueToleranceSeconds = 0.5;
    static constexpr int kWakeMarginMs = 10;
    // A wall clock that moved this much more or less than the steady clock has jumped.
    static constexpr double kClockJumpSeconds = 2.0;
    // How long a missing notification area may take to come before the user is told.
    static constexpr int kTrayWaitMs = 60000;
    // How long the program, asked to end, waits for the browser's answer about a page.
    static constexpr int kCloseWaitMs = 5000;

    explicit TfrmTop(TApp& app);
    ~TfrmTop() override;

    // ResidentForm
    TUrlList& Urls() override { return *UrlList; }
    bool IsFirstRun() const override { return FirstRun; }
    const std::string& GetBrowserPath() override;
    void SetBrowserPath(std::string path) override { BrowserPath = std::move(path); }
    std::filesystem::path UrlFilePath() const override;
    bool SaveUrls() override;
    // Ends the program as the user asked; a failed last save is told in a box that waits.
    void CloseProgram() override;
    // Ends the program as the session ends: nothing waits for an answer.
    void EndSession();
    void OpenEditor() override;
    void ListedEntryDone(const std::string& keyName) override;

    void FormCreate();
    void FormDestroy();
    void Timer1Timer();
    // The wake-up at the earliest due time.
    void WakeTimerTimeout();
    // Arms the wake-up for the earliest due time of the armed entries; stops it when none is.
    void ArmWakeUp();
    // The machine woke from sleep or its clock was set: due entries are handled now.
    void CheckAtOnce();
    // The entries due now. Within a tick that finds none, the walk is kept for the wake-up.
    int CountDueEntries();
    // The number of entries that were due.
    int CheckDueEntries();
    // Retires or re-arms an entry that fired; false when it had to be disarmed because its
    // schedule gives no later time.
    bool FinishEntry(TUrl* url);
    // Items waiting in the popup list.
    int PopupItemCount() const;
    void RetryTrayIcon();
    // The wait for a notification area is over: says so once if none has come.
    void TrayWaitOver();
    // Keeps "URLリストの表示" and the tray tip in step with the popup list, also for panels
    // that read the menu without opening it.
    void FollowPopupList();
    // The tray tip names the entry that opens next and counts the pages waiting in the popup.
    void UpdateTrayTip();
    // The program's icon, in the tray and on each of its windows: the application's window
    // icon where one is set (a test's), otherwise the program's own.
    QIcon TrayIconImage() const;
    void UpdateUrlViewItem();
    // Just before the tray menu opens: its items follow the popup list and the Startup folder
    // as they are now (the shortcut may have been removed by hand).
    void TrayMenuAboutToShow();
    // Shows イベント情報 only while the event-information file is there.
    void UpdateEventInfoItem();

    void TrayDoubleClick();
    void mnuUrlClick();
    void mnuEndClick();
    void mmUrlViewClick();
    void mmWebClick();
    void mmOkiniClick();
    void mmRegistClick();
    void mmSDelClick();
    // Lets the editor set the tray's Startup items along with its own, and sets them.
    void FollowStartupShortcut();
    // Lists the pages that waited in the URL list when the program last ended, and shows the
    // list if it holds any. Their entries, armed at the time they fell due because they did
    // not open, wait for the list again instead of falling due once more.
    void RestoreWaitingPages();

    // Runs when the program is to end; the application object stops its event loop here.
    std::function<void()> OnClose;

    QTimer* Timer1 = nullptr;
    QTimer* WakeTimer = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mmUrlView = nullptr;
    QAction* mmWeb = nullptr;
    QMenu* S1 = nullptr;
    QAction* mmRegist = nullptr;
    QAction* mmSDel = nullptr;
    QAction* mmOkini = nullptr;
    QAction* mnuUrl = nullptr;
    QAction* mnuEnd = nullptr;

    std::unique_ptr<TUrlList> UrlList;
    bool FirstRun = true;
    std::string BrowserPath; // empty until looked up; two quotes when there is no browser

    // Where a url.dat that could not be read was moved; empty when it loaded.
    std::filesystem::path DamagedFilePath;
    // False after a load failure that left the file in place: it is never written over.
    bool MaySaveUrlFile = true;
    // Why not, in words for the user.
    QString SaveRefusal;

private:
    // What one walk over the list found.
    struct EntryScan {
        int due = 0;
        bool armed = false;  // some entry is armed
        double earliest = 0; // the earliest due time of the armed entries
        unsigned listChanges = 0;
    };
    EntryScan ScanEntries(double now) const;
    void BuildMenu();
    void AddTrayIcon();
    QString TrayTip() const;
    // Refills the editor's key list, clears its fields and shows it.
    void ShowEditorAnew();
    // Shows an open editor in front, as it is.
    void BringEditorForward(TfrmMain& editor);
    void FindUrlFileAtStart();
    std::filesystem::path SideFilePath() const;
    void LoadSideFileAtStart();
    // Writes pagebell.json alone, after the URL list changed outside a save of url.dat.
    void SaveWaitingPages();
    // Before url.dat, so that url.dat never names what pagebell.json does not describe yet.
    void WriteSideFile();
    // pagebell.json, then url.dat, by the atomic rule; throws when either cannot be written.
    void WriteEntries();
    void LoadUrlFileAtStart(const std::filesystem::path& path);
    // Moves a damaged file aside and tells the user; where it went, or none with the reason in
    // `refusal` when it could not be moved (it is then never written over).
    std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& path,
                                                             QString message, QString& refusal);
    // Opens a lone due entry in the browser; OpeningDone follows with the browser's answer.
    void StartOpening(TUrl* url);
    void OpeningDone(const WaitingPage& page, const TUrl& copy, const LaunchResult& result);
    TUrl* EntryNamedExactly(const std::string& keyName) const;
    // One pass of the dispatcher, from any of its timers.
    void RunPass(const char* why);
    struct ClockJump {
        bool wall = false;    // the wall clock moved otherwise than time passed
        bool setBack = false; // the real-time clock was set back
    };
    ClockJump ReadClocks();
    void RearmFromThePresent();
    // Tells the user why a due entry did not open, once until an entry opens again.
    void TellLaunchFailure(const QString& reason);
    // Names the entries that were disarmed because they would open again at once.
    void TellStoppedEntries(const QStringList& keyNames);

    TApp& app_;
    std::unique_ptr<SideFile> sideFile_;
    bool waitingRestored_ = false;
    // False after pagebell.json could not be read or set aside: it is never written over.
    bool maySaveSideFile_ = true;
    // The URL list changed during a pass after its save.
    bool waitingChanged_ = false;
    QTimer* trayRetry_ = nullptr;
    bool trayWaitOver_ = false;
    mutable QIcon trayImage_;
    bool closing_ = false;
    bool ended_ = false;
    void BeginClosing();
    void EndProgram();
    enum class EndReason { User, Session };
    EndReason endReason_ = EndReason::User;
    // The last save ran (TopExitSave.cpp).
    bool exitSaved_ = false;
    void SaveAtExit();
    void TellUnsavedEnd();
    QString KeptFileText() const;
    std::filesystem::path UnsavedEndMarkPath() const;
    // A tick that grows the popup or lets waiting events through runs the event loop; a
    // timer that fires meanwhile does not start a pass inside it.
    bool ticking_ = false;
    // The editor's input waits while a pass runs.
    InputHold* editorHold_ = nullptr;
    bool launchFailureTold_ = false;
    // Counts the saves, which follow every change to the entries; a walk is reused only while
    // the count stays the same.
    unsigned listChanges_ = 0;
    std::optional<EntryScan> lastScan_;
    // Wall and steady clocks at the last pass, to tell a jump of the wall clock.
    double lastWallSeconds_ = 0;
    double lastRealSeconds_ = 0;
    double lastSteadySeconds_ = 0;
    bool clocksRead_ = false;
    bool clockSetBack_ = false;
    // A page is being opened: no pass starts until the browser has answered, and one that was
    // asked for meanwhile runs then.
    bool openingInFlight_ = false;
    bool passWaiting_ = false;
};

} // namespace pagebell
