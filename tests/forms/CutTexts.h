#pragma once

#include "controls/GlimButton.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <ostream>

// Test messages show texts as a person reads them.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace pagebell::test {

// A line edit too narrow for its text, and the cursor after it, scrolls the text to show the
// cursor: with the cursor at the end, the text stands further left than it does in the same box
// made wide. (The editor's two-digit boxes scroll a pixel or two in some faces, where their
// digits still show whole: only boxes that are asked about are looked at.)
inline bool ScrollsItsText(QLineEdit& edit) {
    const int keptCursor = edit.cursorPosition();
    const QSize keptSize = edit.size();
    const auto endOfText = [&edit] {
        (void)edit.grab(); // the box places its text as it paints
        return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    edit.setCursorPosition(static_cast<int>(edit.text().size()));
    const int shown = endOfText();
    edit.resize(keptSize.width() + 1000, keptSize.height());
    const int unscrolled = endOfText();
    edit.resize(keptSize);
    edit.setCursorPosition(keptCursor);
    (void)edit.grab();
    return shown != unscrolled;
}

// Texts that do not fit where they stand, named by what they say.
inline QStringList CutTexts(QWidget& window) {
    QStringList cut;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            // Cut by its own width, or by the edge of the panel it stands on.
            const int room = std::min(label->contentsRect().width(),
                                      label->parentWidget()->width() - label->x());
            if (!label->text().isEmpty() && needed > room) {
                cut << label->text();
            }
        } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
            // A push button's size hint keeps a minimum width of the style's; the text needs less.
            const int needed = push->fontMetrics().horizontalAdvance(push->text()) + 2 * 4;
            if (needed > push->width()) {
                cut << push->text();
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->sizeHint().width() > button->width()) {
                cut << button->text();
            }
        } else if (auto* flat = qobject_cast<TGlimButton*>(widget)) {
            const QFontMetrics metrics(flat->ShownFont().font);
            if (metrics.horizontalAdvance(flat->Caption()) > flat->width() - 2 * 2) {
                cut << flat->Caption();
            }
        }
    }
    return cut;
}

} // namespace pagebell::test
