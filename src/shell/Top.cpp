#include "shell/Top.h"

#include "forms/InputHold.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TrayIcon.h"
#include "shell/AppIcon.h"
#include "shell/DataFolderNotice.h"
#include "shell/HintSettings.h"
#include "store/DateTime.h"
#include "store/PathText.h"
#include "store/StoreError.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QTimer>

namespace pagebell {
namespace {

// Panels often start after the programs of a login, and some sessions have none at all.
constexpr int kTrayRetryMs = 5000;

QString NotSaved() {
    return TfrmTop::tr("\nこのファイルには書き込まないため、この間の変更は保存されません。");
}

} // namespace

TfrmTop::TfrmTop(TApp& app) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool), app_(app) {
    setWindowTitle(QStringLiteral("Pagebell"));
    resize(145, 43);
    app_.frmTop = this;
    Timer1 = new QTimer(this);
    Timer1->setInterval(kFirstTickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    WakeTimer = new QTimer(this);
    WakeTimer->setSingleShot(true);
    WakeTimer->setTimerType(Qt::PreciseTimer);
    connect(WakeTimer, &QTimer::timeout, this, [this] { WakeTimerTimeout(); });
    editorHold_ = new InputHold(this);
    BuildMenu();
    FormCreate();
    Timer1->start();
    QTimer::singleShot(0, this, [this] { FollowStartupShortcut(); });
}

TfrmTop::~TfrmTop() {
    FormDestroy();
    if (app_.frmTop == this) {
        app_.frmTop = nullptr;
    }
}

std::filesystem::path TfrmTop::UrlFilePath() const {
    return app_.services.paths.DataFolder() / "url.dat";
}

// Looked up when a page is first opened rather than at start: finding it loads GIO and its
// libraries, which a resident program that opens nothing all day need not keep.
const std::string& TfrmTop::GetBrowserPath() {
    if (BrowserPath.empty()) {
        BrowserPath = QuotedWebBrowser(app_.services.associations);
    }
    return BrowserPath;
}

void TfrmTop::FormCreate() {
    AddTrayIcon();
    UrlList = std::make_unique<TUrlList>(app_.services.clock);
    FirstRun = true;
    try {
        FindUrlFileAtStart();
        LoadSideFileAtStart();
    } catch (const std::exception& error) {
        // Reported like any error of a handler; the program goes on with an empty list that
        // never writes over a url.dat it could not look at.
        FirstRun = false;
        MaySaveUrlFile = false;
        SaveRefusal = QString::fromStdString(error.what());
        app_.services.dialogs.ShowError(SaveRefusal + NotSaved(), QStringLiteral("Pagebell"));
    }
    TellWhereDataIsKept(app_.services.paths, app_.services.dialogs);
    TellUnsavedEnd();
    UpdateTrayTip();
    ApplyHintSettings();
}

void TfrmTop::FindUrlFileAtStart() {
    const std::filesystem::path path = UrlFilePath();
    std::error_code lookError;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, lookError);
    if (lookError && status.type() != std::filesystem::file_type::not_found) {
        // Whether url.dat is there cannot even be told: never write over what may be there.
        FirstRun = false;
        MaySaveUrlFile = false;
        SaveRefusal = tr("ファイル「%1」を確かめられません: %2")
                          .arg(QString::fromStdString(Utf8FromPath(path)),
                               QString::fromStdString(lookError.message()));
        app_.services.dialogs.ShowError(SaveRefusal + NotSaved(), QStringLiteral("Pagebell"));
    } else if (std::filesystem::exists(status)) {
        FirstRun = false;
        LoadUrlFileAtStart(path);
    }
}

// A damaged file is moved aside whole, so the next save cannot write over what the user had;
// if it cannot be moved, or cannot be read at all, url.dat is left alone for the rest of the
// run.
void TfrmTop::LoadUrlFileAtStart(const std::filesystem::path& path) {
    try {
        UrlList->LoadUrlFile(path);
        return;
    } catch (const FileAccessError& error) {
        MaySaveUrlFile = false;
        SaveRefusal = QString::fromStdString(error.what());
        app_.services.dialogs.ShowError(SaveRefusal + NotSaved(), QStringLiteral("Pagebell"));
    } catch (const StoreError& error) {
        if (const auto aside =
                SetAsideDamagedFile(path, QString::fromStdString(error.what()), SaveRefusal)) {
            DamagedFilePath = *aside;
        } else {
            MaySaveUrlFile = false;
        }
    } catch (const std::exception& error) {
        MaySaveUrlFile = false;
        SaveRefusal = QString::fromStdString(error.what());
        app_.services.dialogs.ShowError(SaveRefusal + NotSaved(), QStringLiteral("Pagebell"));
    }
}

// A damaged pagebell.json costs what it held beyond url.dat, never url.dat's entries.
void TfrmTop::LoadSideFileAtStart() {
    sideFile_ = std::make_unique<SideFile>();
    const std::filesystem::path path = SideFilePath();
    try {
        sideFile_->Load(path);
    } catch (const FileAccessError& error) {
        maySaveSideFile_ = false;
        app_.services.dialogs.ShowError(QString::fromStdString(error.what()),
                                        QStringLiteral("Pagebell"));
    } catch (const StoreError& error) {
        QString refusal;
        maySaveSideFile_ =
            SetAsideDamagedFile(path, QString::fromStdString(error.what()), refusal).has_value();
    }
}

std::optional<std::filesystem::path>
TfrmTop::SetAsideDamagedFile(const std::filesystem::path& path, QString message, QString& refusal) {
    const DateTimeFields now = DecodeDateTime(app_.services.clock.Now());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    const std::filesystem::path aside =
        path.parent_path() / PathFromUtf8(Utf8FromPath(path.filename()) + ".damaged-" + stamp);
    std::error_code moveError;
    std::filesystem::rename(path, aside, moveError);
    if (!moveError) {
        message += tr("\n\n読み込めなかったファイルは「%1」として残してあります。"
                      "\n読み込めたデータ（%2件）で続けます。")
                       .arg(QString::fromStdString(Utf8FromPath(aside)))
                       .arg(UrlList->Count());
        app_.services.dialogs.ShowError(message, QStringLiteral("Pagebell"));
        return aside;
    }
    refusal = tr("読み込めなかったファイル「%1」を移動できませんでした（%2）。")
                  .arg(QString::fromStdString(Utf8FromPath(path)),
                       QString::fromStdString(moveError.message()));
    message += QStringLiteral("\n\n") + refusal + NotSaved();
    app_.services.dialogs.ShowError(message, QStringLiteral("Pagebell"));
    return std::nullopt;
}

void TfrmTop::FormDestroy() {
    if (!UrlList) {
        return;
    }
    // Ended without a close (at start-up, say): nothing waits for an answer now.
    if (!exitSaved_) {
        endReason_ = EndReason::Session;
        SaveAtExit();
    }
    UrlList.reset();
    app_.services.tray.Remove();
}

void TfrmTop::WriteEntries() {
    WriteSideFile();
    UrlList->SaveUrlFile(UrlFilePath());
}

bool TfrmTop::SaveUrls() {
    ++listChanges_;
    // The list has changed, whether or not it can be written.
    UpdateTrayTip();
    QString problem;
    if (!MaySaveUrlFile) {
        problem = tr("データを保存できません。\n") + SaveRefusal + NotSaved();
    } else {
        try {
            WriteEntries();
            ArmWakeUp(); // an entry stored, deleted or installed may be due sooner
            return true;
        } catch (const std::exception& error) {
            problem = QString::fromStdString(error.what());
        }
    }
    // The box does not hold up the dispatcher, however long it stays; a save that fails again
    // meanwhile updates it.
    app_.services.dialogs.Notify(NoticeKind::SaveFailed, problem, QStringLiteral("Pagebell"));
    return false;
}

QIcon TfrmTop::TrayIconImage() const {
    if (trayImage_.isNull()) {
        const QIcon shared = QGuiApplication::windowIcon();
        trayImage_ = shared.isNull() ? AppIcon() : shared;
    }
    return trayImage_;
}

void TfrmTop::AddTrayIcon() {
    TrayIcon& tray = app_.services.tray;
    tray.OnDoubleClick = [this] { TrayDoubleClick(); };
    tray.OnMenuAboutToShow = [this] { TrayMenuAboutToShow(); };
    if (tray.IsAvailable()) {
        tray.Add(TrayIconImage(), TrayTip(), PopupMenu1);
        return;
    }
    trayRetry_ = new QTimer(this);
    trayRetry_->setInterval(kTrayRetryMs);
    connect(trayRetry_, &QTimer::timeout, this, [this] { RetryTrayIcon(); });
    trayRetry_->start();
    // At login the program often starts before the panel; only a panel that has not come
    // within the wait is worth a word.
    QTimer::singleShot(kTrayWaitMs, this, [this] { TrayWaitOver(); });
}

void TfrmTop::TrayWaitOver() {
    if (trayWaitOver_) {
        return;
    }
    trayWaitOver_ = true;
    if (!app_.services.tray.IsShown()) {
        app_.services.dialogs.MessageBox(
            tr("通知領域（システムトレイ）が見つかりません。\n"
               "Pagebellはこのまま動き続け、時間になったページを開きます。\n"
               "通知領域が使えるようになるとアイコンを表示します。それまでは、"
               "Pagebellをもう一度起動するとエディタが開きます。"),
            QStringLiteral("Pagebell"), MessageIcon::Information, MessageButtons::Ok);
    }
}

// The program keeps running without an icon for as long as the session lasts and adds it as
// soon as a notification area appears.
void TfrmTop::RetryTrayIcon() {
    TrayIcon& tray = app_.services.tray;
    if (tray.IsAvailable()) {
        trayRetry_->stop();
        tray.Add(TrayIconImage(), TrayTip(), PopupMenu1);
    }
}

// A page being opened is answered for in a moment: the program waits for it (a few seconds at
// most, as a logout allows), so that url.dat says what became of the page.
void TfrmTop::CloseProgram() {
    BeginClosing();
}

void TfrmTop::EndSession() {
    if (!closing_) {
        endReason_ = EndReason::Session;
    }
    BeginClosing();
}

void TfrmTop::BeginClosing() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (openingInFlight_) {
        QTimer::singleShot(kCloseWaitMs, this, [this] { EndProgram(); });
        return;
    }
    EndProgram();
}

void TfrmTop::EndProgram() {
    if (ended_) {
        return;
    }
    ended_ = true;
    // No pass runs while a box about the last save waits.
    Timer1->stop();
    WakeTimer->stop();
    SaveAtExit();
    if (OnClose) {
        OnClose();
    }
}

} // namespace pagebell
