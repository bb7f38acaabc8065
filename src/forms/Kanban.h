#pragma once

#include "forms/AppContext.h"
#include "platform/Taskbar.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace pagebell {

// The borderless banner that greets a first-time user: it thanks them, offers to take
// entries from the Favorites folder, then glides toward the notification area and points at
// the tray icon. Its one timer tick, about a second after start, also sets the Startup menu
// items and finds the default browser on every run.
class TfrmKanban final : public QWidget {
    Q_OBJECT
public:
    // How long the thanks stand before the question; the program goes on meanwhile.
    static constexpr int kThanksMs = 3000;
    static constexpr int kGlideStepMs = 50;
    static constexpr int kPauseAfterGlideMs = 2000;

    explicit TfrmKanban(TApp& app);
    ~TfrmKanban() override;

    void FormCreate();
    void Timer1Timer();
    void SetMessage(const QString& text);
    void btOkClick();
    void btCloseClick();
    QString Message() const;

    QLabel* lbMes2 = nullptr; // the shadow
    QLabel* lbMes1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* btClose = nullptr;
    QPushButton* btOk = nullptr;
    QTimer* Timer1 = nullptr;
    // Set only just before the banner closes itself; until then it refuses to close.
    bool AllowClose = false;
    int OkPressed = 0;

    // The thanks' time before the question; tests shorten it.
    int ThanksMs = kThanksMs;
    // Where the desktop's panel is; tests place one.
    std::function<TaskbarPosition()> LocateTaskbar = FindTaskbar;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildLayout();
    void Ask();
    void Wait(int milliseconds);
    // False where the window system does not let a window place itself.
    bool CanMoveItself() const;

    TApp& app_;
    QTimer* thanks_ = nullptr;
    bool gliding_ = false;
};

} // namespace pagebell
