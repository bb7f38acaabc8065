// On Linux desktops the panel is what the window manager keeps free of windows: the screen's
// geometry less its work area.
#include "platform/Taskbar.h"

#include <QGuiApplication>
#include <QScreen>

namespace pagebell {

namespace {

ScreenRect FromQt(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

} // namespace

TaskbarPosition FindTaskbar() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen
               ? TaskbarFromScreen(FromQt(screen->geometry()), FromQt(screen->availableGeometry()))
               : TaskbarPosition{};
}

} // namespace pagebell
