#include "forms/MainKeyList.h"

#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <algorithm>

namespace pagebell {
namespace {

constexpr int kNoteGap = 4;
const QColor kNoteColor{80, 80, 80};

// Every row is as wide as the box's scroll extent and one line of its font high: the rows'
// size lives in one place instead of in each row. A row's note stands at the right edge of
// what the box shows, whichever way the rows are scrolled.
class UniformRows final : public QStyledItemDelegate {
public:
    UniformRows(TKeyListBox& box, int rowHeight)
        : QStyledItemDelegate(&box), box_(box), rowHeight_(rowHeight) {}
    // A taller face than the list was laid out for still shows its descenders.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {box_.ScrollExtent(), std::max(rowHeight_, QFontMetrics(option.font).height())};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString note = index.data(TKeyListModel::kNoteRole).toString();
        if (note.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The key ends before its note. Where it would run under it, it is shortened in the
        // middle: names often share their start ("Evening news 1", "Evening news 2") and
        // differ at the end, so both ends stay. The row's tool tip gives it whole.
        const int width = QFontMetrics(option.font).horizontalAdvance(note) + 2 * kNoteGap;
        const QRect at(box_.viewport()->width() - width, option.rect.top(), width,
                       option.rect.height());
        QStyleOptionViewItem keyPart = option;
        keyPart.rect.setRight(std::min(option.rect.right(), at.left() - 1));
        keyPart.textElideMode = Qt::ElideMiddle;
        QStyledItemDelegate::paint(painter, keyPart, index);

        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->fillRect(
            at, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
        painter->setFont(option.font);
        painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText)
                                 : kNoteColor);
        painter->drawText(at.adjusted(kNoteGap, 0, -kNoteGap, 0), Qt::AlignVCenter | Qt::AlignRight,
                          note);
        painter->restore();
    }

private:
    TKeyListBox& box_;
    int rowHeight_;
};

} // namespace

TKeyListBox::TKeyListBox(QWidget* parent) : QListView(parent), rows_(new TKeyListModel(this)) {
    setModel(rows_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new UniformRows(*this, kItemHeight));
    setTextElideMode(Qt::ElideMiddle);
    // Every row is the same size, so the view need not ask each one.
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (userInput_ > 0) {
            emit UserSelectionChanged();
        }
    });
}

int TKeyListBox::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TKeyListBox::SelectRow(int row) {
    const QScopedValueRollback<int> byProgram(userInput_, 0);
    if (row >= 0 && row < count()) {
        selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::ClearAndSelect);
        return;
    }
    clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::ClearAndSelect);
}

int TKeyListBox::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString TKeyListBox::NoteAt(int row) const {
    return row >= 0 && row < count() ? rows_->NoteAt(row) : QString();
}

void TKeyListBox::SetNotes(TKeyListModel::NoteOf notes) {
    rows_->SetNotes(std::move(notes));
    viewport()->update();
}

bool TKeyListBox::IsChecked(int row) const {
    return row >= 0 && row < count() && rows_->RowAt(row).check == Qt::Checked;
}

void TKeyListBox::SetChecked(int row, bool checked) {
    rows_->SetCheck(row, checked ? Qt::Checked : Qt::Unchecked);
}

void TKeyListBox::AddKey(const std::string& keyName) {
    Row row;
    row.text = FromCp932(keyName);
    row.key = keyName;
    rows_->Append(std::move(row));
}

// Widths measured in another font no longer hold.
void TKeyListBox::MeasureIn(const QFont& font) {
    if (font == widthsFont_) {
        return;
    }
    for (int i = 0; i < count(); ++i) {
        rows_->RowAt(i).width = -1;
    }
    widthsFont_ = font;
}

void TKeyListBox::FillRows(int count, const std::function<void(int, Row&)>& fill,
                           const QFont& font) {
    widthsFont_ = font;
    rows_->Fill(count, fill);
}

void TKeyListBox::SetKeyAt(int row, const std::string& keyName) {
    rows_->SetText(row, FromCp932(keyName), keyName);
}

std::string TKeyListBox::KeyAt(int row) const {
    if (row < 0 || row >= count()) {
        return {};
    }
    const Row& at = rows_->RowAt(row);
    if (at.key) {
        return *at.key;
    }
    return ToCp932(at.text).bytes.value_or(std::string());
}

QString TKeyListBox::TextAt(int row) const {
    return row >= 0 && row < count() ? rows_->RowAt(row).text : QString();
}

int TKeyListBox::WidestText(const QFont& font) {
    MeasureIn(font);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        Row& at = rows_->RowAt(i);
        if (at.width < 0) {
            at.width = metrics.horizontalAdvance(at.text);
        }
        widest = std::max(widest, at.width);
    }
    return widest;
}

// Every row changes size at once; the view lays them out again once.
void TKeyListBox::SetScrollExtent(int extent) {
    if (extent == scrollExtent_) {
        return;
    }
    scrollExtent_ = extent;
    doItemsLayout();
}

void TKeyListBox::mousePressEvent(QMouseEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListView::mousePressEvent(event);
}

void TKeyListBox::mouseMoveEvent(QMouseEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListView::mouseMoveEvent(event);
}

void TKeyListBox::mouseReleaseEvent(QMouseEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListView::mouseReleaseEvent(event);
}

void TKeyListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListView::mouseDoubleClickEvent(event);
}

// With nothing selected the view still keeps a current row, the first once it has had the
// focus, and Down would move on from it: the first key would never be chosen by Down or Home.
// Down, Up, Home and Space choose the current row then.
void TKeyListBox::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    const int key = event->key();
    if (SelectedRow() < 0 && count() > 0 && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Home || key == Qt::Key_Space)) {
        const int row = key == Qt::Key_Home || CurrentRow() < 0 ? 0 : CurrentRow();
        selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pagebell
