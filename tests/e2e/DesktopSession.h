#pragma once

#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pagebell::e2e {

// A throw-away desktop for one test: an Xvfb display with a notification area (trayer), a
// fresh HOME with XDG folders, and a copy of the program in its own folder, as a new user
// who unpacked it would have.
class DesktopSession {
public:
    // The notification area the desktop starts with.
    enum class Panel { kXEmbedTray, kNone };

    // The screen is 1024 x 768 unless a program's windows need more room (a screen scale of 2).
    explicit DesktopSession(Panel panel = Panel::kXEmbedTray, QSize screen = {1024, 768});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // False (with the reason in Problem()) when Xvfb or trayer could not be started.
    bool Ready() const { return problem_.isEmpty(); }
    const QString& Problem() const { return problem_; }

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ProgramFolder() const { return root_ / "app"; }
    std::filesystem::path UrlDat() const { return ProgramFolder() / "url.dat"; }
    QProcessEnvironment Environment() const { return env_; }
    void SetEnv(const QString& name, const QString& value) { env_.insert(name, value); }

    // Starts the copied program; it is killed when the session ends.
    QProcess& StartProgram();
    // Starts a copy of the program that lives elsewhere (an installed one, say) as the user
    // would; killed at the end like StartProgram's.
    QProcess& StartProgramAt(const QString& executable, const QStringList& arguments = {});
    // Starts a Wayland compositor (weston, headless, without XWayland) with a private socket;
    // programs started from now on run on it natively and see no X display. False (with the
    // reason in Problem()) when weston could not be started.
    bool StartWayland();
    // The same compositor with its XWayland module: programs started from now on are X11
    // clients of XWayland (QT_QPA_PLATFORM=xcb) on weston's own X display.
    bool StartXWayland();
    // Saves a picture of the Wayland compositor's output into the build's artifacts folder;
    // an empty path when none could be taken.
    std::filesystem::path WaylandScreenshot(const QString& name);
    // Starts another program on the display (a stand-in panel, say); killed at the end.
    QProcess& StartHelper(const QString& program, const QStringList& arguments);
    // The screen edge the notification area runs along; it keeps to the right end of it.
    enum class TrayEdge { kBottom, kTop };
    // Starts the XEmbed notification area (trayer), 160 x 32 at the right end of the bottom
    // edge unless told otherwise; false if it failed.
    bool StartTray(TrayEdge edge = TrayEdge::kBottom);
    // Starts a window manager (openbox, with its own defaults) that gives windows frames and
    // the keyboard focus as a desktop does; false (with the reason in Problem()) if it failed.
    bool StartWindowManager();
    // The window's rectangle on the screen as xwininfo sees it from outside the program, with
    // or without the frame a window manager gave it; empty when it cannot be read.
    enum class Frame { kWithout, kWith };
    QRect WindowRect(const QString& window, Frame frame = Frame::kWithout);
    // The window that has the keyboard focus, as xdotool names it.
    QString FocusedWindow();
    // Gives the session a private D-Bus session bus; false if it could not be started.
    bool StartSessionBus();
    // Programs started from now on see the clock libfaketime makes of `faketime` ("+0 x10",
    // "+3600", ...); with `timersToo` their timers run on it as well. False when libfaketime
    // is not installed.
    bool UseFakeClock(const QString& faketime, bool timersToo);
    // What a started program wrote to its standard error so far, kept across calls.
    QString ProgramLog(QProcess& program);
    // Waits until the program's standard error holds `text`, as "tick:" after each tick.
    bool WaitForLog(QProcess& program, const QString& text, std::chrono::milliseconds timeout);
    // Runs a helper command on the display and returns its standard output.
    QString Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);

    // The tray icon's window id, waiting up to `timeout`; empty if none appeared.
    QString WaitForTrayIcon(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // Visible top-level windows whose title matches `name`.
    QStringList VisibleWindows(const QString& name);
    QString WaitForWindow(const QString& name, std::chrono::milliseconds timeout);
    // Visible windows of the program other than its tray icon: forms, menus, message boxes.
    QStringList ProgramWindows();
    // A visible window of the program with exactly this title (xdotool's patterns cannot
    // match Japanese text), waiting up to `timeout`; empty if none appeared.
    QString WaitForProgramWindow(const QString& title, std::chrono::milliseconds timeout);
    // Right-clicks the tray icon until its menu opens (three tries); false if it never did.
    bool OpenTrayMenu(const QString& icon);
    // Presses the key of an item of the menu that OpenTrayMenu opened, until the menu closes
    // (three tries); false if it stayed open.
    bool PressInTrayMenu(const char* key);
    // Activates a window and presses Return in it, as a user answering a message box.
    void PressReturnIn(const QString& window);
    // Saves a picture of the whole screen into the build's artifacts folder.
    std::filesystem::path Screenshot(const QString& name);

    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout);

private:
    void StartDisplay();

    std::filesystem::path root_;
    QSize screen_;
    QString display_;
    QProcessEnvironment env_;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> trayer_;
    std::unique_ptr<QProcess> bus_;
    std::vector<std::unique_ptr<QProcess>> helpers_;
    std::vector<std::unique_ptr<QProcess>> programs_;
    std::map<const QProcess*, QString> logs_;
    QString trayMenu_;
    QString problem_;
};

bool WaitForExit(QProcess& process, std::chrono::milliseconds timeout);
// Sends SIGTERM, as a session end or `kill` would, and waits for the program to end; false
// (and no signal) when it was no longer running.
bool Terminate(QProcess& process, std::chrono::milliseconds timeout = std::chrono::seconds(15));

} // namespace pagebell::e2e
