#pragma once

#include "forms/AppContext.h"
#include "platform/Launcher.h"
#include "store/SideFile.h"
#include "store/Url.h"

#include <QWidget>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QAction;
class QHelpEvent;
class QListWidgetItem;
class QMenu;

namespace pagebell {

class TGlimButton;
class TPopupListBox;

// The stay-on-top list of entries that fell due together, newest first. It keeps copies of
// the entries it lists, so later changes to the program's list do not reach them. From the
// list the user opens an entry in the browser, removes it, or reads its details.
class TfrmPopup final : public QWidget {
    Q_OBJECT

public:
    explicit TfrmPopup(TApp& app, Controls controls = Controls::Now);
    ~TfrmPopup() override;

    // Lists a copy of the entry on top; a key name already listed moves up and its copy is
    // replaced. Two entries whose names differ only in letter case (url.dat may hold both) are
    // two items. The caller keeps the entry and may change it at once.
    void AddUrl(const TUrl* url);
    // The items, top first, as they are kept across a restart.
    std::vector<WaitingPage> WaitingPages() const;
    // Lists pages kept from an earlier run, in their order, above any listed now.
    void RestorePages(const std::vector<WaitingPage>& pages);
    // Whether the page of the entry of exactly this key name waits in the list.
    bool Lists(const std::string& keyName) const { return rows_.contains(keyName); }
    // Brings the list to the user's attention; a hidden popup is placed and grows into view,
    // on top of the other windows. The keyboard stays where it is unless the user asked for
    // the list.
    enum class Focus { Leave, Take };
    void ShowUrlList(Focus focus = Focus::Leave);
    // 0 until the controls are made.
    int ItemCount() const;
    // Makes the controls if they are not made yet.
    void EnsureBuilt();
    // True while a hidden popup grows into view, letting other events run between its steps.
    bool IsGrowing() const;

    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormClose();
    void SetScrollWidth();
    void lbUrlListMouseMove(QPoint position);
    void UrlListShowHint(const QHelpEvent& request);
    void lbUrlListClick();
    void mmDelClick();
    void mmInfoClick();
    void ybCloseBtnClick();

    QWidget* Panel1 = nullptr;
    TPopupListBox* lbUrlList = nullptr;
    QWidget* Panel2 = nullptr;
    TGlimButton* ybClose = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mmExecute = nullptr;
    QAction* mmDel = nullptr;
    QAction* mmInfo = nullptr;

signals:
    // Items were added to or removed from the list.
    void ItemsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildLayout();
    void AlignPanels();
    void BindEvents();
    bool GrowIntoView(Focus focus);
    void BringToFront(Focus focus);
    // Top edge and height of the whole window, frame included, as the desktop places it.
    void PlaceOuter(int top, int outerHeight);
    void SetOuterHeight(int outerHeight);
    // The copy listed at a row; null when the row or its copy is missing.
    const TUrl* CopyAt(int row) const;
    void RemoveRow(int row);
    void AddCopy(const TUrl& url, bool mayHaveOpened);
    void ListedPageAnswered(const std::string& key, const LaunchResult& result);
    QString DetailsOf(const TUrl& copy) const;

    TApp& app_;
    bool built_ = false;
    // A copy of every entry listed in this run, by its key name's exact bytes.
    std::unordered_map<std::string, TUrl> FUrls;
    // The row of each listed key name, by its exact bytes.
    std::unordered_map<std::string, QListWidgetItem*> rows_;
    // Key names whose pages are being opened from the list.
    std::unordered_set<std::string> opening_;
    int FHoverIndex = -1;
    int growths_ = 0;
    // The outer top edge where the growth starts; it moves up half of each step.
    int growthTop_ = 0;
    bool growing_ = false;
};

} // namespace pagebell
