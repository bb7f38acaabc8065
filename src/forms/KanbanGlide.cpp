#include "forms/KanbanGlide.h"

#include <QCoreApplication>

#include <algorithm>

namespace pagebell {
namespace {

// Keeps [start, start + length) within [low, high]; what is longer than the span starts at low.
int Within(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length + 1));
}

// The edge a lone icon is nearest; a tie goes to the bottom or the top, where panels mostly are.
int NearestEdge(const QRect& screen, const QRect& icon) {
    const QPoint middle = icon.center();
    const int gaps[4] = {middle.x() - screen.left(), middle.y() - screen.top(),
                         screen.right() - middle.x(), screen.bottom() - middle.y()};
    int edge = TaskbarPosition::kBottom;
    for (const int candidate :
         {TaskbarPosition::kTop, TaskbarPosition::kRight, TaskbarPosition::kLeft}) {
        if (gaps[candidate] < gaps[edge]) {
            edge = candidate;
        }
    }
    return edge;
}

// The panel's side of the area cut back to the strip's inner side.
QRect CutAway(QRect area, int edge, const QRect& strip) {
    switch (edge) {
    case TaskbarPosition::kTop:
        area.setTop(std::max(area.top(), strip.bottom() + 1));
        break;
    case TaskbarPosition::kRight:
        area.setRight(std::min(area.right(), strip.left() - 1));
        break;
    case TaskbarPosition::kBottom:
        area.setBottom(std::min(area.bottom(), strip.top() - 1));
        break;
    default:
        area.setLeft(std::max(area.left(), strip.right() + 1));
        break;
    }
    return area;
}

bool Horizontal(int edge) {
    return edge == TaskbarPosition::kTop || edge == TaskbarPosition::kBottom;
}

} // namespace

QPoint Glide::Step(int step) const {
    const int done = std::clamp(step + 1, 0, kSteps);
    return {from.x() + (to.x() - from.x()) * done / kSteps,
            from.y() + (to.y() - from.y()) * done / kSteps};
}

QRect FromScreenRect(const ScreenRect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

QRect UsableArea(const IconPlace& place) {
    QRect area = place.available.isEmpty() ? place.screen : place.available & place.screen;
    if (area.isEmpty()) {
        area = place.screen;
    }
    const int edge = PointerToward(place).edge;
    if (place.taskbar.IsKnown()) {
        area = CutAway(area, edge, FromScreenRect(place.taskbar.rect));
    } else if (!place.icon.isEmpty()) {
        area = CutAway(area, edge, place.icon);
    }
    return area;
}

Pointer PointerToward(const IconPlace& place) {
    Pointer pointer;
    if (place.taskbar.IsKnown()) {
        pointer.edge = place.taskbar.edge;
    } else if (!place.icon.isEmpty()) {
        pointer.edge = NearestEdge(place.screen, place.icon);
    }
    if (pointer.edge == TaskbarPosition::kLeft) {
        pointer.leads = true;
    } else if (Horizontal(pointer.edge) && !place.icon.isEmpty()) {
        pointer.leads = place.icon.center().x() < place.screen.center().x();
    }
    return pointer;
}

QString PointerText(const Pointer& pointer) {
    switch (pointer.edge) {
    case TaskbarPosition::kTop:
        return pointer.leads
                   ? QCoreApplication::translate(
                         "KanbanGlide", "↑通常はここのアイコンを右クリックして追加します。")
                   : QCoreApplication::translate(
                         "KanbanGlide", "通常はここのアイコンを右クリックして追加します。↑");
    case TaskbarPosition::kRight:
        return QCoreApplication::translate("KanbanGlide",
                                           "通常はここのアイコンを右クリックして追加します。→");
    case TaskbarPosition::kBottom:
        return pointer.leads
                   ? QCoreApplication::translate(
                         "KanbanGlide", "↓通常はここのアイコンを右クリックして追加します。")
                   : QCoreApplication::translate(
                         "KanbanGlide", "通常はここのアイコンを右クリックして追加します。↓");
    default:
        return QCoreApplication::translate("KanbanGlide",
                                           "←通常はここのアイコンを右クリックして追加します。");
    }
}

Glide PlanGlide(const IconPlace& place, const QRect& banner, const ArrowPlace& arrowAt) {
    Glide glide;
    glide.from = banner.topLeft();
    glide.pointer = PointerToward(place);
    glide.text = PointerText(glide.pointer);
    const QRect area = UsableArea(place);
    const QPoint arrow = arrowAt(glide.text, glide.pointer);
    const bool iconKnown = !place.icon.isEmpty();
    const QPoint target = place.icon.center();
    int x = 0;
    int y = 0;
    switch (glide.pointer.edge) {
    case TaskbarPosition::kTop:
        y = area.top();
        break;
    case TaskbarPosition::kBottom:
        y = area.bottom() - banner.height() + 1;
        break;
    case TaskbarPosition::kRight:
        x = area.right() - banner.width() + 1;
        break;
    default:
        x = area.left();
        break;
    }
    if (Horizontal(glide.pointer.edge)) {
        x = iconKnown ? target.x() - arrow.x() : area.right() - banner.width() + 1;
    } else {
        y = iconKnown ? target.y() - arrow.y() : area.bottom() - banner.height() + 1;
    }
    glide.to = {Within(x, banner.width(), area.left(), area.right()),
                Within(y, banner.height(), area.top(), area.bottom())};
    return glide;
}

QPoint ClearOf(const QRect& frame, int barsBottom, QSize banner, const QRect& area, int gap) {
    const int x =
        Within(frame.center().x() - banner.width() / 2, banner.width(), area.left(), area.right());
    const int above = frame.top() - gap - banner.height();
    const int below = frame.bottom() + 1 + gap;
    if (above >= area.top()) {
        return {x, above};
    }
    if (below + banner.height() - 1 <= area.bottom()) {
        return {x, below};
    }
    return {x, Within(barsBottom + 1 + gap, banner.height(), area.top(), area.bottom())};
}

} // namespace pagebell
