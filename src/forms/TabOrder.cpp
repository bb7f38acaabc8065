/*
 * Turns a list of widgets into Tab links between neighbours.
 */
#include "forms/TabOrder.h"

#include "controls/GlimButton.h"

#include <QLineEdit>
#include <QWidget>

namespace pagebell {

QWidget* FocusTarget(TGlimButton* button) {
    if (QWidget* box = button->FocusBox()) {
        return box;
    }
    return button;
}

void ChainTabOrder(std::initializer_list<QWidget*> chain) {
    QWidget* previous = nullptr;
    for (QWidget* next : chain) {
        // The first widget has no predecessor: {a, b, c} links a to b, then b to c.
        if (previous) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    }
}

} // namespace pagebell
