#pragma once

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pagebell {

// The rows of a key list: each row's text, its key where the text does not turn back into the
// key's CP932 bytes, its laid-out width once measured, and its check mark. Rows are plain values
// in one array that is filled in place, so filling and clearing a list of thousands costs little
// more than copying their texts.
class TKeyListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        QString text;
        std::optional<std::string> key; // none: the key is the text in CP932
        int width = -1;                 // none measured yet
        Qt::CheckState check = Qt::Unchecked;
    };

    // A row's note: a few characters shown after its text, such as its entry's next time.
    static constexpr int kNoteRole = Qt::UserRole + 1;
    using NoteOf = std::function<QString(int row)>;

    explicit TKeyListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // A list view asks for the index of every row each time it lays its rows out; this answers
    // without the range checks' round of virtual calls.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override {
        return row >= 0 && static_cast<std::size_t>(row) < rows_.size() && column == 0 &&
                       !parent.isValid()
                   ? createIndex(row, 0)
                   : QModelIndex();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void SetCheckable(bool checkable) { checkable_ = checkable; }
    // Notes are asked for when shown, so they are always those of the moment.
    void SetNotes(NoteOf notes) { notes_ = std::move(notes); }
    QString NoteAt(int row) const { return notes_ ? notes_(row) : QString(); }
    bool HasNotes() const { return static_cast<bool>(notes_); }
    // A row's tool tip, asked for as it is shown.
    void SetTips(NoteOf tips) { tips_ = std::move(tips); }

    const Row& RowAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    Row& RowAt(int row) { return rows_[static_cast<std::size_t>(row)]; }
    void Append(Row row);
    // Puts `count` rows made by `fill` in place of the list's, telling the views once. The rows'
    // array keeps its room from one filling to the next.
    void Fill(int count, const std::function<void(int, Row&)>& fill);
    void Remove(int row);
    void Clear();
    void SetText(int row, QString text, std::optional<std::string> key);
    void SetCheck(int row, Qt::CheckState check);

private:
    bool InRange(const QModelIndex& index) const;

    std::vector<Row> rows_;
    bool checkable_ = false;
    NoteOf notes_;
    NoteOf tips_;
};

} // namespace pagebell
