/*
 * Gives an end-to-end test a desktop of its own: a temporary home, an X display in Xvfb and a copy
 * of the program, with a tray, window manager, session bus, fake clock or weston added on request.
 * env_ ties the parts together: a service that came up puts its address there, and a process gets
 * env_ as it stands when it is started, so services must be set up before the programs that should
 * see them. A service that fails leaves its reason in problem_. Windows are watched and driven
 * from outside by tools such as xdotool, whose printed text is parsed, and WaitUntil repeats such
 * looks until one succeeds or time runs out. The destructor ends the processes before it removes
 * the folder they use.
 */
#include "e2e/DesktopSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#ifndef PAGEBELL_BINARY
#error "PAGEBELL_BINARY must name the program under test"
#endif
#ifndef PAGEBELL_OPENER
#error "PAGEBELL_OPENER must name the helper that opens pages, which goes beside the program"
#endif
#ifndef PAGEBELL_ARTIFACTS
#error "PAGEBELL_ARTIFACTS must name the folder for screenshots"
#endif

namespace pagebell::e2e {
namespace {

namespace fs = std::filesystem;

fs::path MakeRoot() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string. It
    // also creates the folder, so two sessions running at once cannot get the same one.
    std::string pattern = (fs::temp_directory_path() / "pagebell-e2e-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

QString Str(const fs::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

// Polls about every 100 ms. The timeout is checked only between looks, so a condition that itself
// runs slow tools can make the wait longer than asked.
bool DesktopSession::WaitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        // Lets the QProcess objects of this thread read their pipes and notice exits while the
        // test waits.
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    // One last look, for a condition that came true during the final sleep; it also means that a
    // zero timeout still checks once.
    return condition();
}

bool WaitForExit(QProcess& process, std::chrono::milliseconds timeout) {
    // waitForFinished returns false for a process that has already ended, so the state is asked
    // first and an early exit counts as success.
    return process.state() == QProcess::NotRunning ||
           process.waitForFinished(static_cast<int>(timeout.count()));
}

// A program that has already ended has no process id: 0 would signal our whole group.
bool Terminate(QProcess& process, std::chrono::milliseconds timeout) {
    // The id is taken before the state is checked, and both must hold: a running state and a
    // positive id.
    const auto pid = static_cast<pid_t>(process.processId());
    if (process.state() == QProcess::NotRunning || pid <= 0) {
        return false;
    }
    ::kill(pid, SIGTERM);
    // True means that the process ended within the timeout after SIGTERM, whatever its exit code;
    // nothing stronger is sent here if it did not.
    return WaitForExit(process, timeout);
}

// Order matters: the folders come first, then env_, which points into them, then the display, and
// last the tray, which needs the DISPLAY that StartDisplay puts into env_.
DesktopSession::DesktopSession(Panel panel, QSize screen) : root_(MakeRoot()), screen_(screen) {
    for (const char* folder : {"home", "home/.config", "home/.local/share", "runtime", "app"}) {
        fs::create_directories(root_ / folder);
    }
    // A runtime directory has to belong to its user alone (mode 0700); weston and Qt look at this
    // when they are given XDG_RUNTIME_DIR.
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    // A portable copy's folder, closed to others' writes whatever the umask: the program
    // keeps its data beside itself only then.
    fs::permissions(ProgramFolder(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    // The program runs from a copy, so whatever it writes beside itself lands under root_ and goes
    // away with the session.
    fs::copy_file(PAGEBELL_BINARY, ProgramFolder() / "pagebell");
    fs::copy_file(PAGEBELL_OPENER, ProgramFolder() / "pagebell-open");

    env_ = QProcessEnvironment::systemEnvironment();
    // These would lead the started programs to the desktop of whoever runs the tests, its bus or
    // its session manager, instead of to this one.
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                             "SESSION_MANAGER", "XDG_CURRENT_DESKTOP"}) {
        env_.remove(name);
    }
    env_.insert("HOME", Str(root_ / "home"));
    env_.insert("XDG_CONFIG_HOME", Str(root_ / "home/.config"));
    env_.insert("XDG_DATA_HOME", Str(root_ / "home/.local/share"));
    env_.insert("XDG_RUNTIME_DIR", Str(root_ / "runtime"));
    // Temporary files go under root_ too, so the destructor's one removal takes them along.
    env_.insert("TMPDIR", Str(root_ / "home"));
    // A Japanese desktop unless a test sets LANG: the program's own texts.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        // These take precedence over LANG for message texts, so LANG below would have no effect
        // while one of them was inherited.
        env_.remove(name);
    }
    env_.insert("LANG", "ja_JP.UTF-8");
    env_.insert("QT_QPA_PLATFORM", "xcb");
    // The dispatcher says on its standard error what each tick did (ProgramLog).
    env_.insert("QT_LOGGING_RULES", "pagebell.dispatcher.debug=true");
    StartDisplay();
    if (Ready() && panel == Panel::kXEmbedTray) {
        StartTray();
    }
}

DesktopSession::~DesktopSession() {
    // Clients go first and the display last, so that none of them loses its server while it is
    // still running. Programs and helpers are killed outright; weston and openbox are among the
    // helpers.
    for (auto* group : {&programs_, &helpers_}) {
        for (auto& program : *group) {
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished(5000);
            }
        }
    }
    // These get a chance to end by themselves, since Xvfb removes its socket and lock file on a
    // normal exit; after 3 s they are killed. trayer and the bus may never have been started,
    // hence the null check.
    for (auto* helper : {trayer_.get(), bus_.get(), xvfb_.get()}) {
        if (helper && helper->state() != QProcess::NotRunning) {
            helper->terminate();
            if (!helper->waitForFinished(3000)) {
                helper->kill();
                helper->waitForFinished(3000);
            }
        }
    }
    // The error code overload does not throw on a file system error, which would end the test run
    // if it left a destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void DesktopSession::StartDisplay() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Numbers run from 100 to 899, clear of the low ones real desktops use, and start from the
        // process id so that tests running side by side seldom meet. Process 12345 tries :445
        // first (12345 % 800 = 345), then :452, :459 and so on.
        const int number = 100 + (static_cast<int>(::getpid()) + attempt * 7) % 800;
        const QString socket = QString("/tmp/.X11-unix/X%1").arg(number);
        // Either file marks the number as taken, even if the server that made it is gone; the next
        // number is tried instead of cleaning up.
        if (QFile::exists(socket) || QFile::exists(QString("/tmp/.X%1-lock").arg(number))) {
            continue;
        }
        xvfb_ = std::make_unique<QProcess>();
        xvfb_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString size = QString("%1x%2x24").arg(screen_.width()).arg(screen_.height());
        xvfb_->start("Xvfb", {QString(":%1").arg(number), "-screen", "0", size, "-nolisten", "tcp",
                              "-noreset"});
        // A program that cannot be started at all will not start under another number either, so
        // this gives up at once; only a server that makes no socket leads to another attempt.
        if (!xvfb_->waitForStarted(5000)) {
            problem_ = "Xvfb could not be started: " + xvfb_->errorString();
            return;
        }
        if (WaitUntil([&] { return QFile::exists(socket); }, std::chrono::seconds(10))) {
            // DISPLAY is set only once the socket exists, so whatever is started afterwards can
            // connect straight away.
            display_ = QString(":%1").arg(number);
            env_.insert("DISPLAY", display_);
            return;
        }
        xvfb_->kill();
        xvfb_->waitForFinished(3000);
    }
    problem_ = "no free X display could be started";
}

// Needs DISPLAY in env_. The dock is 160 x 32 pixels, which keeps icons docked in it well under
// the 64 pixel limit by which WaitForTrayIcon knows them.
bool DesktopSession::StartTray(TrayEdge edge) {
    trayer_ = std::make_unique<QProcess>();
    trayer_->setProcessEnvironment(env_);
    trayer_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString along = edge == TrayEdge::kTop ? "top" : "bottom";
    trayer_->start("trayer",
                   {"--edge",   along,     "--align",       "right",        "--widthtype",
                    "pixel",    "--width", "160",           "--heighttype", "pixel",
                    "--height", "32",      "--SetDockType", "true",         "--transparent",
                    "false",    "--tint",  "0xc0c0c0",      "--expand",     "true"});
    if (!trayer_->waitForStarted(5000)) {
        problem_ = "trayer could not be started: " + trayer_->errorString();
        return false;
    }
    // A started process does not yet have its dock; the window is what shows that icons can be
    // embedded.
    const bool up = WaitUntil(
        [&] {
            return !Run("xdotool", {"search", "--classname", "trayer"}).trimmed().isEmpty();
        },
        std::chrono::seconds(10));
    if (!up) {
        problem_ = "trayer did not show its window";
    }
    return up;
}

bool DesktopSession::StartWindowManager() {
    const fs::path config = root_ / "openbox-rc.xml";
    {
        // Openbox's own defaults, without a desktop's menu or key bindings to get in the way.
        std::ofstream rc(config);
        // The enclosing block closes the stream, so the whole file is on disk before openbox reads
        // it.
        rc << "<?xml version=\"1.0\"?>\n"
              "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
              "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
              "  <placement><policy>Smart</policy></placement>\n"
              "  <desktops><number>1</number></desktops>\n"
              "</openbox_config>\n";
    }
    // StartHelper does not report a failed start itself, so the state is checked here.
    QProcess& openbox = StartHelper("openbox", {"--config-file", Str(config)});
    if (openbox.state() != QProcess::Running) {
        problem_ = "openbox could not be started: " + openbox.errorString();
        return false;
    }
    // A window manager in charge names itself on the root window.
    const bool up = WaitUntil(
        [&] {
            return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        },
        std::chrono::seconds(10));
    if (!up) {
        problem_ = "openbox did not take charge of the display";
    }
    return up;
}

// Reads the rectangle from xwininfo's text in screen coordinates; Frame::kWith measures the window
// manager's frame instead of the bare window. If the tool prints nothing, all four values are 0.
QRect DesktopSession::WindowRect(const QString& window, Frame frame) {
    QStringList arguments{"-id", window};
    if (frame == Frame::kWith) {
        arguments << "-frame";
    }
    const QString text = Run("xwininfo", arguments);
    const auto value = [&](const char* label) {
        // Takes what follows the label up to the end of that line: "Width: 621" gives 621. The
        // match is case sensitive, so "Border width:" is not mistaken for "Width:".
        return text.section(label, 1).section('\n', 0, 0).trimmed().toInt();
    };
    return {value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"),
            value("Height:")};
}

QString DesktopSession::FocusedWindow() {
    return Run("xdotool", {"getwindowfocus"}).trimmed();
}

bool DesktopSession::StartSessionBus() {
    bus_ = std::make_unique<QProcess>();
    bus_->setProcessEnvironment(env_);
    bus_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon our child, so the destructor can end it, and --print-address=1
    // writes the address to standard output, which stays readable here because only standard error
    // is forwarded.
    bus_->start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!bus_->waitForStarted(5000)) {
        problem_ = "dbus-daemon could not be started: " + bus_->errorString();
        return false;
    }
    const bool answered = WaitUntil(
        [&] {
            // Waits for output inside the condition, and only a complete line counts, so that a
            // half written address is not taken.
            bus_->waitForReadyRead(100);
            return bus_->canReadLine();
        },
        std::chrono::seconds(10));
    const QString address = answered ? QString::fromUtf8(bus_->readLine()).trimmed() : QString();
    if (address.isEmpty()) {
        problem_ = "dbus-daemon gave no address";
        return false;
    }
    // Only processes started from now on find this bus; those already running keep the environment
    // they were given.
    env_.insert("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
}

// Returns false and leaves env_ alone when libfaketime is not at this path. Otherwise everything
// started later runs under the clock, the tools called through Run included. With timersToo the
// monotonic clock is faked as well, so timers follow the faked speed; without it they keep real
// time.
bool DesktopSession::UseFakeClock(const QString& faketime, bool timersToo) {
    const char* library = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    if (!fs::exists(library)) {
        return false;
    }
    env_.insert("LD_PRELOAD", library);
    // A sanitized build wants its runtime loaded first; the preloaded clock comes before it.
    const QString sanitizer = env_.value("ASAN_OPTIONS");
    // Options already there are kept: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0". The check keeps a second call, such as one for
    // each start of the program, from adding the option again.
    if (!sanitizer.contains("verify_asan_link_order")) {
        env_.insert("ASAN_OPTIONS",
                    (sanitizer.isEmpty() ? "" : sanitizer + ":") + "verify_asan_link_order=0");
    }
    env_.insert("FAKETIME", faketime);
    env_.insert("FAKETIME_DONT_FAKE_MONOTONIC", timersToo ? "0" : "1");
    return true;
}

// The session owns the helper and ends it in the destructor. The reference stays good when more
// helpers are added, because the list holds pointers. A failed start shows only in the returned
// process's state and errorString.
QProcess& DesktopSession::StartHelper(const QString& program, const QStringList& arguments) {
    auto helper = std::make_unique<QProcess>();
    helper->setProcessEnvironment(env_);
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper->start(program, arguments);
    helper->waitForStarted(5000);
    helpers_.push_back(std::move(helper));
    return *helpers_.back();
}

// Standard error is not forwarded as it is for helpers: it stays in the pipe, where ProgramLog
// reads it.
QProcess& DesktopSession::StartProgram() {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(env_);
    // The working folder is deliberately not the program's own, so a file the program looks for
    // beside itself has to be found by its location.
    program->setWorkingDirectory(Str(root_ / "home"));
    program->start(Str(ProgramFolder() / "pagebell"), {});
    program->waitForStarted(5000);
    programs_.push_back(std::move(program));
    return *programs_.back();
}

// Like StartProgram, but for any executable and with arguments; the process is owned and ended in
// the same way.
QProcess& DesktopSession::StartProgramAt(const QString& executable, const QStringList& arguments) {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(env_);
    program->setWorkingDirectory(Str(root_ / "home"));
    program->start(executable, arguments);
    program->waitForStarted(5000);
    programs_.push_back(std::move(program));
    return *programs_.back();
}

bool DesktopSession::StartWayland() {
    const QString socket = QString("pagebell-%1").arg(::getpid());
    // Pixman draws the output in memory, so that weston-screenshooter (allowed by --debug) can
    // take pictures of it; no --xwayland: programs must speak Wayland.
    QProcess& weston =
        StartHelper("weston", {"--backend=headless-backend.so", "--use-pixman", "--no-config",
                               "--debug", "--socket=" + socket, "--width=1024", "--height=768"});
    if (weston.state() != QProcess::Running) {
        problem_ = "weston could not be started: " + weston.errorString();
        return false;
    }
    const fs::path path = root_ / "runtime" / socket.toStdString();
    // The socket appears in XDG_RUNTIME_DIR, which is root_/runtime, and shows that weston accepts
    // clients.
    if (!WaitUntil([&] { return fs::exists(path); }, std::chrono::seconds(15))) {
        problem_ = "weston made no socket";
        return false;
    }
    env_.insert("WAYLAND_DISPLAY", socket);
    env_.insert("QT_QPA_PLATFORM", "wayland");
    // Without DISPLAY a program cannot fall back to the Xvfb display, so a window that shows must
    // have come through Wayland. X tools such as xdotool no longer reach a display after this.
    env_.remove("DISPLAY");
    return true;
}

// Runs X programs on weston: the later ones get its XWayland display in place of Xvfb's and stay
// on the xcb platform. env_ changes only when the display is known, so a failure leaves the Xvfb
// one in use.
bool DesktopSession::StartXWayland() {
    const QString socket = QString("pagebell-x-%1").arg(::getpid());
    const fs::path log = root_ / "weston.log";
    QProcess& weston =
        StartHelper("weston", {"--backend=headless-backend.so", "--use-pixman", "--no-config",
                               "--debug", "--xwayland", "--socket=" + socket, "--log=" + Str(log),
                               "--width=1024", "--height=768"});
    if (weston.state() != QProcess::Running) {
        problem_ = "weston could not be started: " + weston.errorString();
        return false;
    }
    // weston says "xserver listening on display :N" once its X display is there.
    QString display;
    WaitUntil(
        [&] {
            // The log is opened afresh at each look because weston goes on writing it; until it
            // exists the wait simply continues.
            QFile file(Str(log));
            if (!file.open(QIODevice::ReadOnly)) {
                return false;
            }
            const QString text = QString::fromUtf8(file.readAll());
            const auto at = text.indexOf("xserver listening on display ");
            if (at >= 0) {
                // 29 is the length of the searched text, so "xserver listening on display :1"
                // gives ":1".
                display = text.mid(at + 29).section('\n', 0, 0).trimmed();
            }
            return !display.isEmpty();
        },
        std::chrono::seconds(15));
    if (display.isEmpty()) {
        problem_ = "weston's XWayland gave no display";
        return false;
    }
    env_.insert("WAYLAND_DISPLAY", socket);
    env_.insert("DISPLAY", display);
    env_.insert("QT_QPA_PLATFORM", "xcb");
    return true;
}

std::filesystem::path DesktopSession::WaylandScreenshot(const QString& name) {
    // weston-screenshooter writes wayland-screenshot-<time>.png into its working folder.
    const fs::path scratch = root_ / "screenshots";
    // Emptied for each picture: the file name holds a time that is not known here, so the one file
    // found afterwards must be the new one.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    QProcess shooter;
    shooter.setProcessEnvironment(env_);
    shooter.setWorkingDirectory(Str(scratch));
    shooter.start("weston-screenshooter", {});
    // Covers a tool that did not start, did not end within 20 s or reported an error; the caller
    // then gets an empty path.
    if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0) {
        shooter.kill();
        shooter.waitForFinished(1000);
        return {};
    }
    for (const auto& entry : fs::directory_iterator(scratch)) {
        const fs::path folder = PAGEBELL_ARTIFACTS;
        fs::create_directories(folder);
        const fs::path file = folder / (name.toStdString() + ".png");
        fs::copy_file(entry.path(), file, fs::copy_options::overwrite_existing);
        return file;
    }
    return {};
}

QString DesktopSession::ProgramLog(QProcess& program) {
    // What waits in the pipe counts as well as what the event loop has read: the program may
    // write a line and then show a window, and the window be seen before the line is read.
    const QProcess::ProcessChannel channel = program.readChannel();
    // waitForReadyRead acts on the current read channel only, so it is switched to standard error
    // for the call and then put back for the caller. A timeout of 0 takes what is there without
    // waiting.
    program.setReadChannel(QProcess::StandardError);
    program.waitForReadyRead(0);
    program.setReadChannel(channel);
    QString& log = logs_[&program];
    // Reading empties the pipe's buffer, so the text is gathered per process; each call returns
    // everything since the start, not just what is new.
    log += QString::fromUtf8(program.readAllStandardError());
    return log;
}

bool DesktopSession::WaitForLog(QProcess& program, const QString& text,
                                std::chrono::milliseconds timeout) {
    // As the log is kept from the start, a text written before this call is found too. To wait for
    // a second occurrence, a caller has to compare the whole log itself.
    return WaitUntil([&] { return ProgramLog(program).contains(text); }, timeout);
}

// Runs a tool to its end and returns its standard output. Neither the exit code nor a failed start
// is reported: callers see an empty or shortened text, and their parsing has to cope with that.
QString DesktopSession::Run(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(env_);
    process.start(program, arguments);
    // On a timeout the tool is killed and reaped before the local QProcess goes out of scope; what
    // it printed until then is still returned.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString DesktopSession::WaitForTrayIcon(std::chrono::milliseconds timeout) {
    QString found;
    WaitUntil(
        [&] {
            // Qt's embedded tray icon is a small window of the program's class, docked in trayer.
            const QStringList ids =
                Run("xdotool", {"search", "--onlyvisible", "--classname", "pagebell"})
                    .split('\n', Qt::SkipEmptyParts);
            for (const QString& id : ids) {
                const QString geometry = Run("xdotool", {"getwindowgeometry", id});
                const auto at = geometry.indexOf("Geometry: ");
                // A window can close between the search and this question, and then there is no
                // geometry to read.
                if (at < 0) {
                    continue;
                }
                const QStringList size = geometry.mid(at + 10).section('\n', 0, 0).split('x');
                // Both sides must be at most 64 pixels: 32x32 is taken as the icon, 300x40 is not.
                // ProgramWindows uses the opposite test, so a measured window belongs to one or
                // the other; change the limit in both places.
                if (size.size() == 2 && size[0].toInt() <= 64 && size[1].toInt() <= 64) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        timeout);
    // Empty when no icon showed in time.
    return found;
}

// xdotool treats the name as a regular expression and matches it anywhere in a title, over all
// programs on the display. WaitForProgramWindow is the strict one: an exact title and only the
// program's windows.
QStringList DesktopSession::VisibleWindows(const QString& name) {
    return Run("xdotool", {"search", "--onlyvisible", "--name", name})
        .split('\n', Qt::SkipEmptyParts);
}

QString DesktopSession::WaitForWindow(const QString& name, std::chrono::milliseconds timeout) {
    QString found;
    WaitUntil(
        [&] {
            const QStringList ids = VisibleWindows(name);
            if (!ids.isEmpty()) {
                found = ids.first();
            }
            return !found.isEmpty();
        },
        timeout);
    return found;
}

// The program's visible windows without its tray icon; open menus count as windows too, which
// OpenTrayMenu and PressInTrayMenu rely on.
QStringList DesktopSession::ProgramWindows() {
    QStringList windows;
    for (const QString& id : Run("xdotool", {"search", "--onlyvisible", "--classname", "pagebell"})
                                 .split('\n', Qt::SkipEmptyParts)) {
        const QString geometry = Run("xdotool", {"getwindowgeometry", id});
        const QString size = geometry.section("Geometry: ", 1).section('\n', 0, 0);
        // One side over 64 pixels is enough, so a low, wide menu is kept. A window that closed
        // meanwhile gives an empty text, hence 0 x 0, and is left out.
        if (size.section('x', 0, 0).toInt() > 64 || size.section('x', 1, 1).toInt() > 64) {
            windows << id;
        }
    }
    return windows;
}

QString DesktopSession::WaitForProgramWindow(const QString& title,
                                             std::chrono::milliseconds timeout) {
    QString found;
    WaitUntil(
        [&] {
            for (const QString& id : ProgramWindows()) {
                if (Run("xdotool", {"getwindowname", id}).trimmed() == title) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

// Right after a menu closed, the icon may let one click pass without a menu: click again.
bool DesktopSession::OpenTrayMenu(const QString& icon) {
    // The menu is known as the window that was not there before the click. The list is taken once
    // for all attempts, so a menu that shows only after its 2 s are over is still recognised in
    // the next round.
    const QStringList before = ProgramWindows();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Button 3 at (8, 8), measured from the icon's own corner, so the icon's place on the
        // screen does not matter.
        Run("xdotool", {"mousemove", "--window", icon, "8", "8", "click", "3"});
        const bool opened = WaitUntil(
            [&] {
                for (const QString& window : ProgramWindows()) {
                    if (!before.contains(window)) {
                        // Kept for PressInTrayMenu, which must therefore follow a successful call
                        // of this method.
                        trayMenu_ = window;
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(2));
        if (opened) {
            return true;
        }
    }
    return false;
}

// The menu takes the keyboard a moment after it shows; a key pressed before that is lost, so
// the key is pressed again while the menu stays open.
bool DesktopSession::PressInTrayMenu(const char* key) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        Run("xdotool", {"key", key});
        // The menu closing is the sign that the key was taken. Up to three presses get 5 s each;
        // false means that the menu was still open after the last.
        if (WaitUntil([&] { return !ProgramWindows().contains(trayMenu_); },
                      std::chrono::seconds(5))) {
            return true;
        }
    }
    return false;
}

void DesktopSession::PressReturnIn(const QString& window) {
    // Activation goes through the window manager, so StartWindowManager must have succeeded
    // before. --sync waits until the window is active, so that Return is not sent too early.
    Run("xdotool", {"windowactivate", "--sync", window});
    Run("xdotool", {"key", "--window", window, "Return"});
}

std::filesystem::path DesktopSession::Screenshot(const QString& name) {
    const fs::path folder = PAGEBELL_ARTIFACTS;
    fs::create_directories(folder);
    const fs::path file = folder / (name.toStdString() + ".png");
    // Takes the root window of the display in env_, so the picture shows everything on the screen;
    // a picture of the same name is replaced.
    Run("import", {"-window", "root", Str(file)}, 20000);
    return file;
}

} // namespace pagebell::e2e
