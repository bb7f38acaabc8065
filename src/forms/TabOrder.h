#pragma once

#include <initializer_list>

class QWidget;

namespace pagebell {

class TGlimButton;

// What takes the keyboard focus for a flat button: its focus box, once it has one.
QWidget* FocusTarget(TGlimButton* button);

// Tab moves through the widgets in this order.
void ChainTabOrder(std::initializer_list<QWidget*> chain);

} // namespace pagebell
