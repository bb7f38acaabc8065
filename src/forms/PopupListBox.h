#pragma once

#include <QListWidget>

#include <functional>

class QHelpEvent;

namespace pagebell {

// The popup's list: rows of one fixed height, scrolled a row at a time, that report the
// pointer's moves, clicks and tooltip requests to the form. As on the list box the program
// was first written for, moving the selection with the keyboard counts as a click, but only
// once the user has clicked into the list: the list comes up while the user types elsewhere,
// and a key meant for another window must never open a page.
class TPopupListBox final : public QListWidget {
    Q_OBJECT

public:
    TPopupListBox(int rowHeight, QWidget* parent);

    int RowHeight() const { return rowHeight_; }
    // The row under a vertical position in the viewport: rows counted from the first one
    // shown, plus the index of that row. Can be past the last item.
    int RowAt(int y) const;
    // The selected row, -1 when none; setting -1 clears the selection.
    int ItemIndex() const;
    void SetItemIndex(int row);

    // How far the rows scroll sideways: the horizontal scroll bar shows when this is wider
    // than the list.
    int ScrollWidth() const { return scrollWidth_; }
    void SetScrollWidth(int width);

    // The keyboard opens rows again only after the next click into the list.
    void ForgetClick() { clickedInto_ = false; }

    // Pointer position in viewport coordinates.
    std::function<void(QPoint)> OnMouseMove;
    // A left click on a row, or the selection moved by the keyboard. A double click is one
    // click: on the row where it began.
    std::function<void()> OnClick;
    // A tooltip is due over the rows; the handler shows or hides it.
    std::function<void(const QHelpEvent&)> OnShowHint;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int rowHeight_;
    int scrollWidth_ = 0;
    // Between the second press of a double click and its release.
    bool secondClickOfDouble_ = false;
    bool clickedInto_ = false;
};

} // namespace pagebell
