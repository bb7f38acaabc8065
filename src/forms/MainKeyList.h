#pragma once

#include <QListWidget>

#include <functional>
#include <string>

namespace pagebell {

// A list of key names, in the editor and (with check boxes) in the install dialog. An item whose
// text does not turn back into its key's stored CP932 bytes carries those bytes, so a key always
// finds its entry again, whatever its characters. Only selections that the user makes with the
// mouse or the keyboard are reported; those that the program makes are not.
class TKeyListBox final : public QListWidget {
    Q_OBJECT

public:
    explicit TKeyListBox(QWidget* parent = nullptr);

    // -1 when nothing is selected.
    int SelectedRow() const;
    // Selects the row, or nothing for a row outside the list, without reporting it.
    void SelectRow(int row);

    // Items added from now on carry a check box, unticked.
    void SetCheckable(bool checkable) { checkable_ = checkable; }
    void AddKey(const std::string& keyName);
    // Adds an item for each text, telling the views once. keyAt(its position in `texts`) is the
    // item's key where that differs from the text in CP932, and null where it does not.
    void AddKeys(const QStringList& texts, const std::function<const std::string*(int)>& keyAt);
    void SetKeyAt(int row, const std::string& keyName);
    // The key of an item added by text alone is the text in CP932.
    std::string KeyAt(int row) const;

    // How far the items scroll sideways: every row is that wide.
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
    static constexpr int kItemHeight = 12;

    int userInput_ = 0; // > 0 while the box handles the user's mouse or key
    int scrollExtent_ = 0;
    bool checkable_ = false;
};

} // namespace pagebell
