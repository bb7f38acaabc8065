#include "forms/MainKeyList.h"

#include "platform/TextCodec.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace pagebell {
namespace {

constexpr int kKeyRole = Qt::UserRole;

// Every row is as wide as the box's scroll extent and one line of its font high: the rows'
// size lives in one place instead of in each item.
class UniformRows final : public QStyledItemDelegate {
public:
    UniformRows(TKeyListBox& box, int rowHeight)
        : QStyledItemDelegate(&box), box_(box), rowHeight_(rowHeight) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {box_.ScrollExtent(), rowHeight_};
    }

private:
    TKeyListBox& box_;
    int rowHeight_;
};

} // namespace

TKeyListBox::TKeyListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setItemDelegate(new UniformRows(*this, kItemHeight));
    // Every row is the same size, so the view need not ask each one.
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (userInput_ > 0) {
            emit UserSelectionChanged();
        }
    });
}

int TKeyListBox::SelectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TKeyListBox::SelectRow(int row) {
    const QScopedValueRollback<int> byProgram(userInput_, 0);
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        return;
    }
    clearSelection();
    setCurrentRow(-1);
}

// The item is complete before it joins the list: data set on an item that names its list but
// is not in it yet makes Qt search the whole list for it, once for every value set.
void TKeyListBox::AddKey(const std::string& keyName) {
    auto* item = new QListWidgetItem(FromCp932(keyName));
    item->setData(kKeyRole, QByteArray::fromStdString(keyName));
    if (checkable_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    addItem(item);
}

// The texts go in with one insertion; the keys and sizes follow quietly, and the views hear of
// them once.
void TKeyListBox::AddKeys(const QStringList& texts,
                          const std::function<const std::string*(int)>& keyAt) {
    const int count = static_cast<int>(texts.size());
    if (count == 0) {
        return;
    }
    const int first = this->count();
    addItems(texts);
    {
        const QSignalBlocker quiet(model());
        for (int i = 0; i < count; ++i) {
            QListWidgetItem* added = item(first + i);
            if (const std::string* key = keyAt(i)) {
                added->setData(kKeyRole, QByteArray::fromStdString(*key));
            }
            if (checkable_) {
                added->setFlags(added->flags() | Qt::ItemIsUserCheckable);
                added->setCheckState(Qt::Unchecked);
            }
        }
    }
    emit model()->dataChanged(model()->index(first, 0), model()->index(first + count - 1, 0));
}

void TKeyListBox::SetKeyAt(int row, const std::string& keyName) {
    if (QListWidgetItem* at = item(row)) {
        at->setText(FromCp932(keyName));
        at->setData(kKeyRole, QByteArray::fromStdString(keyName));
    }
}

std::string TKeyListBox::KeyAt(int row) const {
    const QListWidgetItem* at = item(row);
    if (!at) {
        return {};
    }
    const QVariant stored = at->data(kKeyRole);
    if (stored.isValid()) {
        return stored.toByteArray().toStdString();
    }
    return ToCp932(at->text()).bytes.value_or(std::string());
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
    QListWidget::mousePressEvent(event);
}

void TKeyListBox::mouseMoveEvent(QMouseEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListWidget::mouseMoveEvent(event);
}

void TKeyListBox::mouseReleaseEvent(QMouseEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListWidget::mouseReleaseEvent(event);
}

void TKeyListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListWidget::mouseDoubleClickEvent(event);
}

void TKeyListBox::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback<int> byUser(userInput_, userInput_ + 1);
    QListWidget::keyPressEvent(event);
}

} // namespace pagebell
