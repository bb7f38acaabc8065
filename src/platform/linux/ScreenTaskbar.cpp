// On Linux desktops the panel is what the window manager keeps free of windows: the screen's
// geometry less its work area.
#include "platform/Taskbar.h"

#include <QGuiApplication>
#include <QScreen>

namespace pagebell {

TaskbarPosition FindTaskbar() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? TaskbarFromScreen(screen->geometry(), screen->availableGeometry())
                  : TaskbarPosition{};
}

} // namespace pagebell
