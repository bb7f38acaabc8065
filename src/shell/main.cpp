#include "platform/Fonts.h"
#include "platform/InstanceLock.h"
#include "platform/SessionEvents.h"
#include "platform/linux/EventPump.h"
#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/SystemTray.h"
#include "platform/linux/XdgAssociations.h"
#include "platform/linux/XdgPaths.h"
#include "shell/AppIcon.h"
#include "shell/Application.h"
#include "shell/GuardedApplication.h"
#include "shell/Top.h"
#include "store/Clock.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace pagebell;
    GuardedApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pagebell"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setWindowIcon(AppIcon());
    InstallFontSubstitutes();

    SystemClock clock;
    QtDialogs dialogs;
    ProcessLauncher launcher;
    EventPump pump;
    XdgPaths paths;
    SystemTray tray;
    XdgAssociations associations;
    qtApp.ShowException = [&dialogs](const QString& text) {
        dialogs.ShowError(text, QStringLiteral("Pagebell"));
    };

    const auto lock = InstanceLock::TryAcquire(paths.ExeFolder());
    if (!lock) {
        std::fputs("Pagebell is already running for this data folder.\n", stderr);
        dialogs.ShowError(QStringLiteral("Pagebellはすでに起動しています。"),
                          QStringLiteral("Pagebell"));
        return 0;
    }

    Application application(Services{clock, dialogs, launcher, pump, paths, tray, associations});
    const auto session = SessionEvents::Watch([&application] {
        if (TfrmTop* top = application.Top()) {
            top->CloseProgram();
        }
    });
    return application.Run();
}
