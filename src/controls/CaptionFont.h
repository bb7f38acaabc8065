#pragma once

#include <QColor>
#include <QFont>

namespace pagebell {

// A caption's typeface together with the colour it is drawn in: one look of a button's text.
struct CaptionFont {
    QFont font;
    QColor color;

    bool operator==(const CaptionFont&) const = default;
};

} // namespace pagebell
