#include "shell/Top.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TrayIcon.h"
#include "shell/AppIcon.h"
#include "shell/HintSettings.h"
#include "store/DateTime.h"
#include "store/StoreError.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace pagebell {
namespace {

constexpr int kTrayRetryMs = 5000;
constexpr int kTrayRetries = 60; // five minutes: panels often start after the programs of a login

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

TfrmTop::TfrmTop(TApp& app) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool), app_(app) {
    setWindowTitle(QStringLiteral("Pagebell"));
    resize(145, 43);
    app_.frmTop = this;
    Timer1 = new QTimer(this);
    Timer1->setInterval(kFirstTickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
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
    return app_.services.paths.ExeFolder() / "url.dat";
}

void TfrmTop::FormCreate() {
    AddTrayIcon();
    UrlList = std::make_unique<TUrlList>(app_.services.clock);
    const std::filesystem::path path = UrlFilePath();
    FirstRun = true;
    if (std::filesystem::exists(path)) {
        FirstRun = false;
        LoadUrlFileAtStart(path);
    }
    ApplyHintSettings();
}

// A file that fails to load is moved aside whole, so the next save cannot write over what
// the user had; if it cannot be moved, url.dat is left alone for the rest of the run.
void TfrmTop::LoadUrlFileAtStart(const std::filesystem::path& path) {
    try {
        UrlList->LoadUrlFile(path);
        return;
    } catch (const std::exception& error) {
        QString message = Text(error.what());
        const DateTimeFields now = DecodeDateTime(app_.services.clock.Now());
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month,
                      now.day, now.hour, now.minute, now.second);
        const std::filesystem::path aside =
            path.parent_path() / (path.filename().string() + ".damaged-" + stamp);
        std::error_code moveError;
        std::filesystem::rename(path, aside, moveError);
        if (!moveError) {
            DamagedFilePath = aside;
            message += QStringLiteral("\n\n読み込めなかったファイルは「%1」として残してあります。"
                                      "\n読み込めた %2 件のデータで続けます。")
                           .arg(Text(aside.string()))
                           .arg(UrlList->Count());
        } else {
            MaySaveUrlFile = false;
            message += QStringLiteral("\n\nファイルを移動できなかったため（%1）、"
                                      "このファイルには書き込みません。"
                                      "変更は保存されません。")
                           .arg(Text(moveError.message()));
        }
        app_.services.dialogs.ShowError(message, QStringLiteral("Pagebell"));
    }
}

void TfrmTop::FormDestroy() {
    if (!UrlList) {
        return;
    }
    if (MaySaveUrlFile) {
        SaveUrls();
    }
    UrlList.reset();
    app_.services.tray.Remove();
}

bool TfrmTop::SaveUrls() {
    if (!MaySaveUrlFile) {
        return false;
    }
    try {
        UrlList->SaveUrlFile(UrlFilePath());
        return true;
    } catch (const std::exception& error) {
        app_.services.dialogs.ShowError(Text(error.what()), QStringLiteral("Pagebell"));
        return false;
    }
}

void TfrmTop::AddTrayIcon() {
    TrayIcon& tray = app_.services.tray;
    tray.OnDoubleClick = [this] { TrayDoubleClick(); };
    tray.OnMenuAboutToShow = [this] { UpdateMenuBeforeShow(); };
    if (tray.IsAvailable()) {
        tray.Add(AppIcon(), QString::fromUtf8(kApplicationTitle), PopupMenu1);
        return;
    }
    trayRetriesLeft_ = kTrayRetries;
    trayRetry_ = new QTimer(this);
    trayRetry_->setInterval(kTrayRetryMs);
    connect(trayRetry_, &QTimer::timeout, this, [this] { RetryTrayIcon(); });
    trayRetry_->start();
    QTimer::singleShot(0, this, [this] {
        if (!app_.services.tray.IsShown()) {
            app_.services.dialogs.ShowError(
                QStringLiteral("通知領域（システムトレイ）が見つかりません。\n"
                               "通知領域が使えるようになるまで待って、アイコンを表示します。\n"
                               "5 分たっても表示できないときは、データを保存して終了します。"),
                QStringLiteral("Pagebell"));
        }
    });
}

void TfrmTop::RetryTrayIcon() {
    TrayIcon& tray = app_.services.tray;
    if (tray.IsAvailable()) {
        trayRetry_->stop();
        tray.Add(AppIcon(), QString::fromUtf8(kApplicationTitle), PopupMenu1);
        return;
    }
    if (--trayRetriesLeft_ > 0) {
        return;
    }
    trayRetry_->stop();
    app_.services.dialogs.ShowError(
        QStringLiteral(
            "通知領域（システムトレイ）が見つからないため、データを保存してPagebellを終了します。\n"
            "通知領域のあるデスクトップで起動してください。"),
        QStringLiteral("Pagebell"));
    CloseProgram();
}

void TfrmTop::CloseProgram() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (OnClose) {
        OnClose();
    }
}

} // namespace pagebell
