#pragma once

#include "forms/KeyListModel.h"

#include <QListView>

#include <functional>
#include <string>

namespace pagebell {

// A list of key names, in the editor and (with check boxes) in the install dialog. A row whose
// text does not turn back into its key's stored CP932 bytes carries those bytes, so a key always
// finds its entry again, whatever its characters. Only selections that the user makes with the
// mouse or the keyboard are reported; those that the program makes are not.
class TKeyListBox final : public QListView {
    Q_OBJECT

public:
    using Row = TKeyListModel::Row;

    explicit TKeyListBox(QWidget* parent = nullptr);

    int count() const { return rows_->rowCount(); }
    void clear() { rows_->Clear(); }

    // -1 when nothing is selected.
    int SelectedRow() const;
    // Selects the row, or nothing for a row outside the list, without reporting it.
    void SelectRow(int row);
    // The row with the keyboard focus, -1 for none.
    int CurrentRow() const;

    // Each row's note, asked for as the row is shown; ShowNotes shows them anew.
    void SetNotes(TKeyListModel::NoteOf notes);
    QString NoteAt(int row) const;
    void ShowNotes() { viewport()->update(); }
    // A list with notes gives each row two lines: the name, wrapped, and the note at the end.
    bool HasNotes() const { return rows_->HasNotes(); }
    void SetTips(TKeyListModel::NoteOf tips) { rows_->SetTips(std::move(tips)); }

    // Rows added from now on carry a check box, unticked.
    void SetCheckable(bool checkable) { rows_->SetCheckable(checkable); }
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);

    void AddKey(const std::string& keyName);
    // Puts `count` rows made by `fill` in place of the list's. Widths that `fill` gives were
    // measured in `font`.
    void FillRows(int count, const std::function<void(int, Row&)>& fill, const QFont& font);
    void RemoveRow(int row) { rows_->Remove(row); }
    void SetKeyAt(int row, const std::string& keyName);
    // The key of a row without one of its own is the text in CP932.
    std::string KeyAt(int row) const;
    QString TextAt(int row) const;
    // Where the row is shown, in the viewport's coordinates.
    QRect RowRect(int row) const { return visualRect(rows_->index(row)); }

    // The widest row's text in `font`; rows measure their text once for each font.
    int WidestText(const QFont& font);
    // How far the rows scroll sideways: every row is that wide.
    int ScrollExtent() const { return scrollExtent_; }
    void SetScrollExtent(int extent);

signals:
    void UserSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int kItemHeight = 14;

    void MeasureIn(const QFont& font);

    TKeyListModel* rows_;
    int userInput_ = 0; // > 0 while the box handles the user's mouse or key
    int scrollExtent_ = 0;
    QFont widthsFont_;
};

} // namespace pagebell
