#include "forms/MainKeyList.h"

#include "platform/TextCodec.h"

#include <QScopedValueRollback>

namespace pagebell {
namespace {

constexpr int kKeyRole = Qt::UserRole;

} // namespace

TKeyListBox::TKeyListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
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

void TKeyListBox::AddKey(const std::string& keyName) {
    auto* item = new QListWidgetItem(FromCp932(keyName), this);
    item->setData(kKeyRole, QByteArray::fromStdString(keyName));
    item->setSizeHint(QSize(scrollExtent_, kItemHeight));
    if (checkable_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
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

void TKeyListBox::SetScrollExtent(int extent) {
    scrollExtent_ = extent;
    for (int i = 0; i < count(); ++i) {
        item(i)->setSizeHint(QSize(extent, kItemHeight));
    }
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
