#include "forms/PopupListBox.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace pagebell {
namespace {

// Every row is the list's row height tall and as wide as the list scrolls.
class FixedRowDelegate final : public QStyledItemDelegate {
public:
    explicit FixedRowDelegate(TPopupListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {list_.ScrollWidth(), list_.RowHeight()};
    }

private:
    const TPopupListBox& list_;
};

} // namespace

TPopupListBox::TPopupListBox(int rowHeight, QWidget* parent)
    : QListWidget(parent), rowHeight_(rowHeight) {
    setItemDelegate(new FixedRowDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSortingEnabled(false);
    viewport()->setMouseTracking(true);
    connect(this, &QListWidget::clicked, this, [this] {
        // The first click of a double click has opened its row, and the next row has moved up
        // under the pointer: the second click must not open that one too.
        if (OnClick && !secondClickOfDouble_)
            OnClick();
    });
}

// Scrolling goes a row at a time, so the scroll bar's value is the first row shown.
int TPopupListBox::RowAt(int y) const {
    if (y < 0)
        return -1;
    return y / rowHeight_ + verticalScrollBar()->value();
}

int TPopupListBox::ItemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TPopupListBox::SetItemIndex(int row) {
    if (row < 0 || row >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(row);
}

void TPopupListBox::SetScrollWidth(int width) {
    scrollWidth_ = width;
    doItemsLayout();
}

void TPopupListBox::mousePressEvent(QMouseEvent* event) {
    clickedInto_ = true;
    QListWidget::mousePressEvent(event);
}

void TPopupListBox::mouseMoveEvent(QMouseEvent* event) {
    QListWidget::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint());
}

void TPopupListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    secondClickOfDouble_ = true;
    QListWidget::mouseDoubleClickEvent(event);
}

void TPopupListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    secondClickOfDouble_ = false;
}

void TPopupListBox::keyPressEvent(QKeyEvent* event) {
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    const int after = ItemIndex();
    if (clickedInto_ && after >= 0 && after != before && OnClick)
        OnClick();
}

bool TPopupListBox::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && OnShowHint) {
        OnShowHint(*static_cast<QHelpEvent*>(event));
        return true;
    }
    return QListWidget::viewportEvent(event);
}

// Over the frame and the scroll bars the rows' details would be out of place.
bool TPopupListBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        QToolTip::hideText();
        return true;
    }
    return QListWidget::event(event);
}

} // namespace pagebell
