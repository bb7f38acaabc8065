#pragma once

#include "controls/CaptionFont.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPainter;

namespace pagebell {

class TGlimButton;

using TGlimNotifyEvent = std::function<void(TGlimButton* sender)>;
// key is a Qt::Key value; a handler may change it, and 0 stands for "no key".
using TGlimKeyEvent =
    std::function<void(TGlimButton* sender, int& key, Qt::KeyboardModifiers shift)>;

// A flat push button: a centred caption on a plain coloured ground. The pointer over it
// brings the hover look with a raised bevel, a held mouse button lowers the bevel, and a
// left click raises OnBtnClick. With GetFocus set it can also take the keyboard focus
// through a hidden read-only line edit (the focus box): it then shows the focus look with a
// frame inside the bevel, is pressed with Return or Space and passes the focus on with the
// arrow keys. Screen readers see it, and its focus box, as one push button.
class TGlimButton : public QWidget {
    Q_OBJECT

public:
    enum class BevelStyle { None, Raised, Lowered };

    explicit TGlimButton(QWidget* parent = nullptr);

    TGlimNotifyEvent OnBtnClick;
    TGlimNotifyEvent OnEnter;
    TGlimNotifyEvent OnExit;
    TGlimNotifyEvent OnMouseEnter;
    TGlimNotifyEvent OnMouseLeave;
    TGlimKeyEvent OnKeyDown;
    TGlimKeyEvent OnKeyUp;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Shown as the tool tip and in the status bar.
    void SetHint(const QString& hint);

    // The normal look. While the hover or focus look is shown, a change is kept and
    // appears when the normal look returns.
    const CaptionFont& GetHojiFont() const;
    void SetHojiFont(const CaptionFont& font);
    QColor GetHojiColor() const;
    void SetHojiColor(const QColor& color);

    // The hover and focus looks. Changing them does not repaint a look being shown.
    const CaptionFont& GetActiveFont() const { return activeFont_; }
    void SetActiveFont(const CaptionFont& font) { activeFont_ = font; }
    QColor GetActiveColor() const { return activeColor_; }
    void SetActiveColor(const QColor& color) { activeColor_ = color; }
    const CaptionFont& GetFocusFont() const { return focusFont_; }
    void SetFocusFont(const CaptionFont& font) { focusFont_ = font; }
    QColor GetFocusColor() const { return focusColor_; }
    void SetFocusColor(const QColor& color) { focusColor_ = color; }

    // Width of the raised and lowered bevels; 0 keeps the button flat. Negative counts as 0.
    int GetBtnBevel() const { return btnBevel_; }
    void SetBtnBevel(int width);
    bool GetGetFocus() const { return getFocus_; }
    void SetGetFocus(bool enabled);
    bool GetCanMouseFocus() const { return canMouseFocus_; }
    void SetCanMouseFocus(bool enabled) { canMouseFocus_ = enabled; }
    bool GetBtnTabStop() const { return btnTabStop_; }
    void SetBtnTabStop(bool tabStop);

    // Takes size, the look now shown (as this button's own), the hover and focus looks,
    // BtnBevel, GetFocus, CanMouseFocus and the handlers that source has set.
    void Copy(const TGlimButton& source);
    // Gives the keyboard focus to the focus box when it is shown, else to the button.
    void SetFocus();
    // True while the focus box holds the keyboard focus.
    bool HoldsFocus() const { return focused_; }
    // Raises OnBtnClick as a click does, unless the button is disabled.
    void Click();

    // What is on screen now.
    const CaptionFont& ShownFont() const { return shownFont_; }
    QColor ShownColor() const { return shownColor_; }
    BevelStyle Bevel() const { return bevel_; }
    QLineEdit* FocusBox() const { return focusBox_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The keys that press the button; Enter counts as Return.
    enum class PressKey { None, Return, Space };
    static PressKey PressKeyOf(int key);

    void MouseDown();
    void MouseUp(bool releasedOver);
    void MouseEnter();
    void MouseLeave();
    void PointerGone();
    void ShapeClick();
    void EnterShori();
    void ExitShori();
    // Returns true when the key was used up here.
    bool FocusKeyDown(int& key, Qt::KeyboardModifiers shift);
    bool FocusKeyUp(int& key, Qt::KeyboardModifiers shift);

    void CreateFocusBox();
    void FollowInTabOrder();
    void ShowLook(const CaptionFont& font, const QColor& color);
    void HoldNormalLook();
    void SetBevel(BevelStyle style);
    void DrawFocusMark(QPainter& painter) const;
    void MoveFocus(bool forward);
    void Raise(const TGlimNotifyEvent& handler);

    QString caption_;
    CaptionFont shownFont_;
    QColor shownColor_;
    BevelStyle bevel_ = BevelStyle::None;

    CaptionFont hojiFont_;
    QColor hojiColor_;
    CaptionFont activeFont_;
    QColor activeColor_;
    CaptionFont focusFont_;
    QColor focusColor_;
    int btnBevel_ = 0;
    bool getFocus_ = false;
    bool canMouseFocus_ = false;
    bool btnTabStop_ = true;

    QLineEdit* focusBox_ = nullptr;
    bool pointerInside_ = false;
    bool mouseIn_ = false;
    bool focused_ = false;
    PressKey heldKey_ = PressKey::None;
    bool clickArmed_ = false;
};

} // namespace pagebell
