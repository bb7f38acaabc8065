#include "platform/Taskbar.h"

#include <array>

namespace pagebell {

TaskbarPosition TaskbarFromScreen(const QRect& geometry, const QRect& available) {
    const int left = available.left() - geometry.left();
    const int top = available.top() - geometry.top();
    const int right = geometry.right() - available.right();
    const int bottom = geometry.bottom() - available.bottom();
    const std::array<TaskbarPosition, 4> strips{{
        {TaskbarPosition::kLeft, QRect(geometry.left(), geometry.top(), left, geometry.height())},
        {TaskbarPosition::kTop, QRect(geometry.left(), geometry.top(), geometry.width(), top)},
        {TaskbarPosition::kRight,
         QRect(available.right() + 1, geometry.top(), right, geometry.height())},
        {TaskbarPosition::kBottom,
         QRect(geometry.left(), available.bottom() + 1, geometry.width(), bottom)},
    }};
    const std::array<int, 4> depth{left, top, right, bottom};
    TaskbarPosition found;
    int deepest = 0;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        if (depth[i] > deepest) {
            deepest = depth[i];
            found = strips[i];
        }
    }
    return found;
}

} // namespace pagebell
