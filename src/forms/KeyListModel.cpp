/*
 * Answers item views from one array of rows and wraps its insertions, removals and resets in the
 * model's begin and end calls, so that views stay in step. Reads go through InRange before RowAt,
 * which indexes the array unchecked. Notes and tool tips are not held in the rows: callbacks given
 * the row number supply them on each request. A check mark set in a view passes through setData to
 * SetCheck, which code can also call directly.
 */
#include "forms/KeyListModel.h"

namespace pagebell {

int TKeyListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, being a row itself, has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

bool TKeyListModel::InRange(const QModelIndex& index) const {
    // An index made by another model, such as a proxy, is refused even if its row number would fit
    // here.
    return index.isValid() && index.model() == this && index.row() >= 0 &&
           index.row() < rowCount() && index.column() == 0;
}

QVariant TKeyListModel::data(const QModelIndex& index, int role) const {
    if (!InRange(index)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return RowAt(index.row()).text;
    case kNoteRole:
        return NoteAt(index.row());
    case Qt::ToolTipRole: {
        const QString tip = tips_ ? tips_(index.row()) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    // A screen reader hears the key with its note.
    case Qt::AccessibleTextRole: {
        const QString note = NoteAt(index.row());
        return note.isEmpty() ? RowAt(index.row()).text
                              : tr("%1、%2").arg(RowAt(index.row()).text, note);
    }
    case Qt::CheckStateRole:
        // An empty variant makes views draw no check box.
        return checkable_ ? QVariant(static_cast<int>(RowAt(index.row()).check)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TKeyListModel::flags(const QModelIndex& index) const {
    if (!InRange(index)) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return checkable_ ? flags | Qt::ItemIsUserCheckable : flags;
}

// Only the check mark can be changed from a view; texts change through SetText.
bool TKeyListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!InRange(index) || role != Qt::CheckStateRole || !checkable_) {
        return false;
    }
    // Anything but Checked, a partial check included, is stored as Unchecked.
    SetCheck(index.row(), value.toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    return true;
}

void TKeyListModel::Append(Row row) {
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void TKeyListModel::Fill(int count, const std::function<void(int, Row&)>& fill) {
    Clear();
    // A count of 0 would announce rows 0 to -1, which is no valid range.
    if (count <= 0) {
        return;
    }
    beginInsertRows(QModelIndex(), 0, count - 1);
    rows_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The row is still at its defaults here, so `fill` needs to set only what differs.
        fill(i, RowAt(i));
    }
    endInsertRows();
}

void TKeyListModel::Remove(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TKeyListModel::Clear() {
    if (rows_.empty()) {
        return;
    }
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void TKeyListModel::SetText(int row, QString text, std::optional<std::string> key) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    Row& changed = RowAt(row);
    changed.text = std::move(text);
    changed.key = std::move(key);
    // The old width belonged to the old text; -1 marks it as unmeasured again.
    changed.width = -1;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void TKeyListModel::SetCheck(int row, Qt::CheckState check) {
    // Setting the mark a row already has emits nothing.
    if (row < 0 || row >= rowCount() || RowAt(row).check == check) {
        return;
    }
    RowAt(row).check = check;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::CheckStateRole});
}

} // namespace pagebell
