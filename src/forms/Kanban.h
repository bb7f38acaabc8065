#pragma once

#include "forms/AppContext.h"
#include "forms/KanbanGlide.h"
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
    // Where the desktop's panel is, and where its tray icon; tests place them.
    std::function<TaskbarPosition()> LocateTaskbar = FindTaskbar;
    std::function<QRect()> LocateIcon;

    // What the desktop tells of the icon's place, its screen's included.
    IconPlace WhereTheIconIs() const;
    // The middle of the arrow of `text` on the banner, as ShowPointer lays the message out.
    QPoint ArrowCentre(const QString& text, const Pointer& pointer) const;
    void ShowPointer(const QString& text, const Pointer& pointer);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void Ask();
    void Wait(int milliseconds);
    // While it tells what to do in the editor, the banner keeps clear of the editor's frame,
    // wherever the window manager or the user puts it.
    void FollowEditor(bool follow);
    void StandClearOfEditor();
    // False where the window system does not let a window place itself.
    bool CanMoveItself() const;

    TApp& app_;
    QTimer* thanks_ = nullptr;
    bool gliding_ = false;
    bool followingEditor_ = false;
    QTimer* editorWatch_ = nullptr;
};

} // namespace pagebell
