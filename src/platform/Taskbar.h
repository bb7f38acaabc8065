#pragma once

namespace pagebell {

// A rectangle in screen coordinates: its top-left corner and its size.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

// Where the desktop's panel with the notification area lies: the screen edge it is docked to
// and its rectangle in screen coordinates. A desktop whose panel cannot be found gives a left
// edge and an empty rectangle at 0, 0.
struct TaskbarPosition {
    enum Edge { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    int edge = kLeft;
    ScreenRect rect;

    bool IsKnown() const { return !rect.IsEmpty(); }
};

// The panel as the part of the screen that the desktop keeps from windows: the strip between
// the screen's geometry and its available geometry (the widest strip when there are several).
TaskbarPosition TaskbarFromScreen(const ScreenRect& geometry, const ScreenRect& available);

// The panel as a window of its own (a dock): docked to the screen edge it lies nearest, and
// where it touches two (a short panel in a corner), to the one it runs along.
TaskbarPosition TaskbarFromWindow(const ScreenRect& screen, const ScreenRect& window);

// The panel of the primary screen.
TaskbarPosition FindTaskbar();

} // namespace pagebell
