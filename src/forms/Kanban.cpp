#include "forms/Kanban.h"

#include "forms/Install.h"
#include "forms/KanbanGlide.h"
#include "forms/Main.h"
#include "platform/Pump.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace pagebell {

TfrmKanban::TfrmKanban(TApp& app) : app_(app) {
    app_.frmKanban = this;
    BuildLayout();
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    thanks_ = new QTimer(this);
    thanks_->setSingleShot(true);
    connect(thanks_, &QTimer::timeout, this, [this] { Ask(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    FormCreate();
    Timer1->start();
}

TfrmKanban::~TfrmKanban() {
    if (app_.frmKanban == this) {
        app_.frmKanban = nullptr;
    }
}

void TfrmKanban::FormCreate() {
    AllowClose = false;
    OkPressed = 0;
}

void TfrmKanban::SetMessage(const QString& text) {
    lbMes1->setText(text);
    lbMes2->setText(text);
}

QString TfrmKanban::Message() const {
    return lbMes1->text();
}

// The one tick. On a first run the program puts itself into the Startup folder without
// asking and the banner thanks the user; the question follows from a timer, so the
// dispatcher, a session end and repaints go on meanwhile.
void TfrmKanban::Timer1Timer() {
    Timer1->stop();
    TfrmMain* editor = app_.frmMain;
    if (editor) {
        editor->UpdateStartupMenu();
    }
    if (!app_.frmTop || !app_.frmTop->IsFirstRun()) {
        AllowClose = true;
        close();
        return;
    }
    if (editor) {
        editor->RegistStartupOnFirstRun();
        editor->UpdateStartupMenu();
    }
    btClose->hide();
    btOk->hide();
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(primary->geometry().center());
        move(frame.topLeft());
    }
    show();
    app_.services.pump.ProcessMessages();
    thanks_->start(ThanksMs);
}

void TfrmKanban::Ask() {
    SetMessage(tr("お気に入りの登録を行いますか？"));
    btClose->show();
    btOk->show();
}

void TfrmKanban::btOkClick() {
    if (OkPressed != 0) {
        return;
    }
    SetMessage(tr("Pagebellに登録したいURLにチェックを入れてください。"));
    OkPressed = 1;
    btOk->hide();
    btClose->hide();
    if (app_.frmInstall && CanMoveItself()) {
        app_.frmInstall->EnsureBuilt(); // placed where it will open
        move(x(), app_.frmInstall->frameGeometry().top() - height() - 5);
    }
    if (app_.frmMain) {
        app_.frmMain->ybOkiniBtnClick();
    }
    btClose->show();
    if (!app_.frmMain || !app_.frmMain->isVisible()) {
        btCloseClick();
        return;
    }
    SetMessage(tr("時間を設定して確定ボタンを押します。"));
}

// The banner heads for the corner of the screen beside the notification area, points at the
// icon for a moment and closes; the program goes on in the tray.
void TfrmKanban::btCloseClick() {
    if (gliding_) {
        return;
    }
    gliding_ = true;
    // Nothing more to choose: a button pressed during the glide would start a command under it.
    btOk->hide();
    btClose->hide();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screenSize = primary ? primary->geometry().size() : QSize();
    const Glide glide = PlanGlide(LocateTaskbar(), screenSize, geometry());
    SetMessage(glide.text);
    Image1->setPixmap(windowIcon().pixmap(32, 32));
    Image1->show();
    if (CanMoveItself()) {
        QPoint at = pos();
        for (int step = 0; step < Glide::kSteps; ++step) {
            at = glide.Step(at, step);
            move(at);
            app_.services.pump.ProcessMessages();
            app_.services.pump.Sleep(kGlideStepMs);
        }
    }
    Wait(kPauseAfterGlideMs);
    AllowClose = true;
    close();
}

// Waits while serving the program's events, a glide step's time at a time.
void TfrmKanban::Wait(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += kGlideStepMs) {
        app_.services.pump.ProcessMessages();
        app_.services.pump.Sleep(kGlideStepMs);
    }
}

bool TfrmKanban::CanMoveItself() const {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

void TfrmKanban::closeEvent(QCloseEvent* event) {
    if (AllowClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace pagebell
