#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>

namespace pagebell {

// Where a window's outer box (its frame included) goes so that it lies within `area`, moved
// as little as it can be: one larger than the area keeps its top left corner in it, so that
// its title and first rows stay reachable.
inline QPoint KeptWithin(const QRect& area, const QRect& outer) {
    int left = outer.left();
    int top = outer.top();
    left = std::max(area.left(), std::min(left, area.right() + 1 - outer.width()));
    top = std::max(area.top(), std::min(top, area.bottom() + 1 - outer.height()));
    return {left, top};
}

} // namespace pagebell
