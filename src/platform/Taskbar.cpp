/*
 * Compares the screen with the area left for windows, measures the strip missing at each edge and
 * returns the deepest one.
 */
#include "platform/Taskbar.h"

#include <array>

namespace pagebell {

TaskbarPosition TaskbarFromScreen(const ScreenRect& geometry, const ScreenRect& available) {
    const int geometryRight = geometry.left + geometry.width;
    const int geometryBottom = geometry.top + geometry.height;
    const int availableRight = available.left + available.width;
    const int availableBottom = available.top + available.height;
    const int left = available.left - geometry.left;
    const int top = available.top - geometry.top;
    const int right = geometryRight - availableRight;
    const int bottom = geometryBottom - availableBottom;
    const std::array<TaskbarPosition, 4> strips{{
        {TaskbarPosition::kLeft, {geometry.left, geometry.top, left, geometry.height}},
        {TaskbarPosition::kTop, {geometry.left, geometry.top, geometry.width, top}},
        {TaskbarPosition::kRight, {availableRight, geometry.top, right, geometry.height}},
        {TaskbarPosition::kBottom, {geometry.left, availableBottom, geometry.width, bottom}},
    }};
    const std::array<int, 4> depth{left, top, right, bottom};
    // Zero depths never win, equal depths go to the earlier edge, and with no strip the defaults
    // of TaskbarPosition come back. A 1920x1080 screen at 0, 0 with 1920x1040 available there has
    // depths 0, 0, 0, 40: the bottom strip, top 1040, height 40.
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
