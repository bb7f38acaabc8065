#pragma once

#include "forms/FormStyle.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace pagebell {

// A radio button or check box that shows the keyboard focus as a plain frame round its caption
// (DrawFocusFrame), where the style would put its own faint mark.
template <class Button, QStyle::SubElement kFocusRect> class FocusFramed : public Button {
public:
    using Button::Button;

protected:
    void paintEvent(QPaintEvent* event) override {
        Button::paintEvent(event);
        if (!this->hasFocus()) {
            return;
        }
        QStyleOptionButton option;
        this->initStyleOption(&option);
        DrawFocusFrame(*this, this->style()->subElementRect(kFocusRect, &option, this));
    }
};

using FocusFramedCheckBox = FocusFramed<QCheckBox, QStyle::SE_CheckBoxFocusRect>;
using FocusFramedRadio = FocusFramed<QRadioButton, QStyle::SE_RadioButtonFocusRect>;

} // namespace pagebell
