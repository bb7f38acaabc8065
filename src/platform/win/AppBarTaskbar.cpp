// On Windows the panel is the taskbar, which the shell places itself.
#include "platform/Taskbar.h"

#include <windows.h>

#include <shellapi.h>

namespace pagebell {

TaskbarPosition FindTaskbar() {
    APPBARDATA bar{};
    bar.cbSize = sizeof bar;
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar) || bar.uEdge > ABE_BOTTOM) {
        return {};
    }
    TaskbarPosition position;
    position.edge = static_cast<int>(bar.uEdge);
    position.rect = {bar.rc.left, bar.rc.top, bar.rc.right - bar.rc.left,
                     bar.rc.bottom - bar.rc.top};
    return position;
}

} // namespace pagebell
