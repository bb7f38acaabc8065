#include "platform/Desktop.h"
#include "platform/InstanceLock.h"
#include "platform/SessionEvents.h"
#include "platform/TimeEvents.h"
#include "platform/UiLanguage.h"
#include "platform/WriteLimits.h"
#include "shell/AppIcon.h"
#include "shell/Application.h"
#include "shell/DataFolderNotice.h"
#include "shell/GuardedApplication.h"
#include "shell/Top.h"
#include "store/Clock.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

constexpr std::chrono::seconds kHandOverTimeout{3};

} // namespace

int main(int argc, char** argv) {
    using namespace pagebell;
    LetOversizeWritesFail();
    GuardedApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagebell"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Wayland compositors find the menu entry, and so the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(PAGEBELL_APP_ID));
    InstallUiLanguage();

    SystemClock clock;
    const Desktop desktop = MakeDesktop(AppIcon());
    Dialogs& dialogs = *desktop.dialogs;
    const Paths& paths = *desktop.paths;
    qtApp.ShowException = [&dialogs](const QString& text) {
        dialogs.ShowError(text, QStringLiteral("Pagebell"));
    };

    // Makes no form yet: later starts that come while the forms are being made are served
    // once they are there.
    Application application(Services{clock, dialogs, *desktop.launcher, *desktop.pump,
                                     *desktop.paths, *desktop.tray, *desktop.associations,
                                     *desktop.bookmarks});

    // One copy per data folder: a later start hands over to the running copy, which opens its
    // editor, and ends at once without touching url.dat. The running copy listens as soon as
    // it holds the folder, so a start a moment after it is not turned away.
    const std::filesystem::path folder = paths.DataFolder();
    InstanceLock::Attempt attempt = InstanceLock::TryAcquire(folder);
    if (!attempt.lock) {
        if (InstanceLock::AskRunningCopyToShow(folder, kHandOverTimeout) ==
            InstanceLock::HandOver::kShown) {
            std::fputs("Pagebell is already running; its editor has been opened.\n", stderr);
            return 0;
        }
        std::fputs("Pagebell is already running but does not answer.\n", stderr);
        dialogs.ShowError(QCoreApplication::translate(
                              "main",
                              "Pagebellはすでに起動していますが、応答がありません。\n"
                              "しばらく待ってからもう一度起動してください。"
                              "応答がないままのときは、動いているPagebellを終了してください。"),
                          QStringLiteral("Pagebell"));
        return 1;
    }
    attempt.lock->Listen([&application] { application.ShowEditorOnRequest(); });
    if (attempt.folderUnusable) {
        TellDataFolderUnusable(folder, attempt.folderUnusable, dialogs);
    }

    RemoveLeftoversOfEarlierRuns();

    const auto session = SessionEvents::Watch([&application] { application.RequestEnd(); });
    // Watching the clock and sleep needs the system bus; it waits until the event loop runs,
    // after the tray icon is in. Nothing is missed meanwhile: the first tick reads the clock.
    std::unique_ptr<TimeEvents> time;
    QTimer::singleShot(0, [&application, &time] {
        time = TimeEvents::Watch([&application] {
            if (TfrmTop* top = application.Top()) {
                top->CheckAtOnce();
            }
        });
    });
    return application.Run();
}
