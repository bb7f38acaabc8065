#include "forms/MainKeyList.h"

#include "platform/TextCodec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace pagebell {
namespace {

constexpr int kNoteGap = 4;
const QColor kNoteColor{80, 80, 80};

// The name in up to two lines, the second `secondWidth` wide: broken between words where it
// can be, else anywhere, and what the second line cannot hold is cut in its middle, so that
// the name's end shows too.
std::pair<QString, QString> WrappedName(const QString& name, const QFont& font, int firstWidth,
                                        int secondWidth) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(name) <= firstWidth) {
        return {name, {}};
    }
    QTextLayout layout(name);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.setFont(font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(firstWidth);
    layout.endLayout();
    const int split = first.isValid() ? first.textStart() + first.textLength() : 0;
    return {name.left(split).trimmed(),
            metrics.elidedText(name.mid(split).trimmed(), Qt::ElideMiddle, secondWidth)};
}

// Every row is as wide as the box's scroll extent and of one height: the rows' size lives in
// one place instead of in each row. Where rows have notes (the editor's next times), a row has
// two lines: the name, wrapped, and the note at the right of the second line, at the edge of
// what the box shows, whichever way the rows are scrolled. A long name and its note can then
// both be read in a narrow list; the row's tool tip gives a longer one whole.
class UniformRows final : public QStyledItemDelegate {
public:
    UniformRows(TKeyListBox& box, int rowHeight)
        : QStyledItemDelegate(&box), box_(box), rowHeight_(rowHeight) {}
    // A taller face than the list was laid out for still shows its descenders.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const int line = std::max(rowHeight_, QFontMetrics(option.font).height());
        return {box_.ScrollExtent(), box_.HasNotes() ? 2 * line : line};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!box_.HasNotes()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QString name = row.text;
        row.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view); // ground, selection

        const QFontMetrics metrics(option.font);
        QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view);
        text.setRight(std::min(text.right(), box_.viewport()->width() - 1 - kNoteGap));
        const int lineHeight = text.height() / 2;
        const QRect firstLine(text.left() + kNoteGap / 2, text.top(), text.width() - kNoteGap / 2,
                              lineHeight);
        const QRect secondLine(firstLine.left(), text.top() + lineHeight, firstLine.width(),
                               text.height() - lineHeight);
        const QString note = index.data(TKeyListModel::kNoteRole).toString();
        const int noteWidth = note.isEmpty() ? 0 : metrics.horizontalAdvance(note) + kNoteGap;
        const auto [first, second] =
            WrappedName(name, option.font, firstLine.width(), secondLine.width() - noteWidth);

        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(firstLine, Qt::AlignVCenter | Qt::AlignLeft, first);
        painter->drawText(secondLine, Qt::AlignVCenter | Qt::AlignLeft, second);
        if (!note.isEmpty()) {
            painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText)
                                     : kNoteColor);
            painter->drawText(secondLine, Qt::AlignVCenter | Qt::AlignRight, note);
        }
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
    // Every row is the same size, so the view need not ask each one.
    setUniformItemSizes(true);
    // Must follow setModel, which gives the view a new selection model. Another setModel call
    // later would leave this connection on the old one.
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

// Zeroes the counter for the duration of the call. When a click handler moves the selection, the
// counter is 1 from the mouse event; it drops to 0 here, so no second report goes out, and returns
// to 1 afterwards.
void TKeyListBox::SelectRow(int row) {
    const QScopedValueRollback<int> byProgram(userInput_, 0);
    if (row >= 0 && row < count()) {
        selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::ClearAndSelect);
        return;
    }
    clearSelection();
    // The current row is dropped too, otherwise the keyboard focus would stay on a row that is no
    // longer selected.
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
    // The bytes are kept without testing whether the text turns back into them, so KeyAt is right
    // for any name.
    row.key = keyName;
    rows_->Append(std::move(row));
}

// Widths measured in another font no longer hold.
void TKeyListBox::MeasureIn(const QFont& font) {
    if (font == widthsFont_) {
        return;
    }
    for (int i = 0; i < count(); ++i) {
        // A negative width marks a row as not measured; WidestText fills it in when next asked.
        rows_->RowAt(i).width = -1;
    }
    widthsFont_ = font;
}

void TKeyListBox::FillRows(int count, const std::function<void(int, Row&)>& fill,
                           const QFont& font) {
    // Recorded without resetting any widths, because the ones `fill` supplies were measured in
    // this very font.
    widthsFont_ = font;
    rows_->Fill(count, fill);
}

void TKeyListBox::SetKeyAt(int row, const std::string& keyName) {
    rows_->SetText(row, FromCp932(keyName), keyName);
}

std::string TKeyListBox::KeyAt(int row) const {
    if (row < 0 || row >= count()) {
        // A row outside the list gives an empty key, not an error.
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
        // Rows that already have a width are skipped, so a repeated call in the same font costs
        // only a comparison per row. An empty list gives 0.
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
    // The selection changes inside the base handler, so the counter has to be up around that call.
    // The rollback restores it on every way out, and counting instead of a plain flag allows one
    // handler to run within another.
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
