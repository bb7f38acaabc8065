/*
 * Works out which screen edge the desktop's panel is docked to, and its rectangle, from plain
 * numbers. One function measures the strips that the available area leaves free, the other
 * compares a panel window's distances to the four edges. Both index their arrays by the values of
 * TaskbarPosition::Edge, so the element order must stay left, top, right, bottom.
 */
#include "platform/Taskbar.h"

#include <array>

namespace pagebell {

TaskbarPosition TaskbarFromScreen(const ScreenRect& geometry, const ScreenRect& available) {
    const int geometryRight = geometry.left + geometry.width;
    const int geometryBottom = geometry.top + geometry.height;
    const int availableRight = available.left + available.width;
    const int availableBottom = available.top + available.height;
    // With a screen of 1920x1080 at 0, 0 and an available area of 1920x1040 at 0, 0, only bottom
    // is above zero: 1080 - 1040 = 40, which gives the strip 0, 1040, 1920x40.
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
    TaskbarPosition found;
    int deepest = 0;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        // Strictly greater than a start of 0: equal strips go to the earlier edge, and with no
        // strip at all the result keeps its empty rectangle.
        if (depth[i] > deepest) {
            deepest = depth[i];
            found = strips[i];
        }
    }
    return found;
}

TaskbarPosition TaskbarFromWindow(const ScreenRect& screen, const ScreenRect& window) {
    if (window.IsEmpty()) {
        return {};
    }
    const std::array<int, 4> gap{
        window.left - screen.left,
        window.top - screen.top,
        (screen.left + screen.width) - (window.left + window.width),
        (screen.top + screen.height) - (window.top + window.height),
    };
    // A wide panel runs along the top or the bottom, a tall one along a side: on a tie the
    // edges it runs along come first.
    const bool wide = window.width >= window.height;
    const std::array<int, 4> order =
        wide ? std::array<int, 4>{TaskbarPosition::kBottom, TaskbarPosition::kTop,
                                  TaskbarPosition::kRight, TaskbarPosition::kLeft}
             : std::array<int, 4>{TaskbarPosition::kRight, TaskbarPosition::kLeft,
                                  TaskbarPosition::kBottom, TaskbarPosition::kTop};
    int edge = order[0];
    for (const int candidate : order) {
        // Only a smaller gap replaces the edge, so order settles ties. A 600x40 panel at 0, 1040
        // on a 1920x1080 screen has gap 0 at left and bottom; it is wide, so bottom, tried first,
        // stays.
        if (gap[static_cast<std::size_t>(candidate)] < gap[static_cast<std::size_t>(edge)]) {
            edge = candidate;
        }
    }
    return {edge, window};
}

} // namespace pagebell
