#include "forms/Kanban.h"

#include "forms/Install.h"
#include "forms/Main.h"
#include "platform/Pump.h"
#include "platform/TrayIcon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace pagebell {

namespace {

// Between the banner and a window it keeps clear of.
constexpr int kGap = 5;
constexpr int kEditorWatchMs = 200;

} // namespace

TfrmKanban::TfrmKanban(TApp& app) : app_(app) {
    app_.frmKanban = this;
    LocateIcon = [this] { return app_.services.tray.Geometry(); };
    BuildLayout();
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    thanks_ = new QTimer(this);
    thanks_->setSingleShot(true);
    connect(thanks_, &QTimer::timeout, this, [this] { Ask(); });
    editorWatch_ = new QTimer(this);
    editorWatch_->setInterval(kEditorWatchMs);
    connect(editorWatch_, &QTimer::timeout, this, [this] { StandClearOfEditor(); });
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
    FollowEditor(true);
}

void TfrmKanban::FollowEditor(bool follow) {
    TfrmMain* editor = app_.frmMain;
    if (!editor || follow == followingEditor_) {
        return;
    }
    followingEditor_ = follow;
    if (follow) {
        editor->installEventFilter(this);
        editorWatch_->start();
        StandClearOfEditor();
    } else {
        editorWatch_->stop();
        editor->removeEventFilter(this);
    }
}

// A move or resize of the editor moves the banner on at once. The window manager's frame
// comes after the editor shows and often without moving it (the title bar grows above it), so
// the watch's timer looks again at the frame as well.
bool TfrmKanban::eventFilter(QObject* watched, QEvent* event) {
    if (followingEditor_ && watched == app_.frmMain &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Show)) {
        StandClearOfEditor();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmKanban::StandClearOfEditor() {
    TfrmMain* editor = app_.frmMain;
    if (!editor || !editor->isVisible() || !CanMoveItself()) {
        return;
    }
    const QScreen* shownOn = editor->screen();
    if (!shownOn) {
        return;
    }
    const QMenuBar* bar = editor->menuBar();
    const int barsBottom = bar && bar->isVisible()
                               ? bar->mapToGlobal(QPoint(0, bar->height())).y() - 1
                               : editor->geometry().top() - 1;
    move(ClearOf(editor->frameGeometry(), barsBottom, frameGeometry().size(),
                 shownOn->availableGeometry(), kGap));
}

// The banner heads for the corner of the screen beside the notification area, points at the
// icon for a moment and closes; the program goes on in the tray.
void TfrmKanban::btCloseClick() {
    if (gliding_) {
        return;
    }
    gliding_ = true;
    FollowEditor(false);
    // Nothing more to choose: a button pressed during the glide would start a command under it.
    btOk->hide();
    btClose->hide();
    const Glide glide = PlanGlide(
        WhereTheIconIs(), frameGeometry(),
        [this](const QString& text, const Pointer& pointer) { return ArrowCentre(text, pointer); });
    ShowPointer(glide.text, glide.pointer);
    Image1->setPixmap(windowIcon().pixmap(32, 32));
    Image1->show();
    if (CanMoveItself()) {
        for (int step = 0; step < Glide::kSteps; ++step) {
            move(glide.Step(step));
            app_.services.pump.ProcessMessages();
            app_.services.pump.Sleep(kGlideStepMs);
        }
    }
    Wait(kPauseAfterGlideMs);
    AllowClose = true;
    close();
}

// The icon's screen is the one it is on, else the panel's, else the primary one.
IconPlace TfrmKanban::WhereTheIconIs() const {
    IconPlace place;
    place.taskbar = LocateTaskbar();
    place.icon = LocateIcon ? LocateIcon() : QRect();
    const QScreen* screen = nullptr;
    if (!place.icon.isEmpty()) {
        screen = QGuiApplication::screenAt(place.icon.center());
    }
    if (!screen && place.taskbar.IsKnown()) {
        screen = QGuiApplication::screenAt(FromScreenRect(place.taskbar.rect).center());
    }
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        place.screen = screen->geometry();
        place.available = screen->availableGeometry();
    }
    return place;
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
