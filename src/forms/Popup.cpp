#include "forms/Popup.h"

#include "controls/GlimButton.h"
#include "forms/EntryState.h"
#include "forms/OnScreen.h"
#include "forms/PopupListBox.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/Pump.h"
#include "platform/TextCodec.h"
#include "store/DateTime.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QHideEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QToolTip>

#include <algorithm>

namespace pagebell {
namespace {

constexpr int kRightMargin = 50;
constexpr int kShownTop = 178;
// Growing into view: from a sliver, 20 pixels a step (half upwards, half downwards) while
// the height is below 303, a tenth of a second apart, ending 295 pixels tall.
constexpr int kStartHeight = 10;
constexpr int kFirstStepHeight = 15;
constexpr int kStepGrowth = 20;
constexpr int kGrowthLimit = 303;
constexpr int kStepPauseMs = 100;
constexpr int kScrollMargin = 12;
constexpr int kHintShowMs = 60000;

// Each row keeps its key name's stored bytes, so finding its copy never depends on a round
// trip through Unicode.
constexpr int kKeyRole = Qt::UserRole;
// Set on a page that was being opened when the program ended: it may be open already.
constexpr int kMayHaveOpenedRole = Qt::UserRole + 1;

std::string KeyOf(const QListWidgetItem& item) {
    return item.data(kKeyRole).toByteArray().toStdString();
}

} // namespace

TfrmPopup::TfrmPopup(TApp& app, Controls controls) : QWidget(nullptr), app_(app) {
    app_.frmPopup = this;
    FormCreate();
    if (controls == Controls::Now) {
        EnsureBuilt();
    }
}

void TfrmPopup::EnsureBuilt() {
    if (built_) {
        return;
    }
    built_ = true;
    BuildLayout();
    BindEvents();
}

TfrmPopup::~TfrmPopup() {
    // The list box clears its items as it goes, after this form has ended: nothing may reach
    // the form by then.
    if (built_) {
        lbUrlList->model()->disconnect(this);
    }
    FormDestroy();
    if (app_.frmPopup == this)
        app_.frmPopup = nullptr;
}

void TfrmPopup::BindEvents() {
    // The list comes up on top while the user types in another program, which keeps the
    // keyboard: the user clicks into the list to use it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The details are for whoever points at a row, also while the browser has the focus.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    lbUrlList->setProperty("ownHint", true);
    lbUrlList->OnMouseMove = [this](QPoint position) { lbUrlListMouseMove(position); };
    lbUrlList->OnClick = [this] { lbUrlListClick(); };
    lbUrlList->OnShowHint = [this](const QHelpEvent& request) { UrlListShowHint(request); };
    connect(lbUrlList, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1->popup(lbUrlList->viewport()->mapToGlobal(at)); });
    connect(mmExecute, &QAction::triggered, this, [this] { lbUrlListClick(); });
    connect(mmDel, &QAction::triggered, this, [this] { mmDelClick(); });
    connect(mmInfo, &QAction::triggered, this, [this] { mmInfoClick(); });
    ybClose->OnBtnClick = [this](TGlimButton*) { ybCloseBtnClick(); };
    const QAbstractItemModel* rows = lbUrlList->model();
    // Rows may also go by the list's own calls (a test clears it): the index follows them.
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    rows_.erase(KeyOf(*lbUrlList->item(row)));
                }
            });
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { rows_.clear(); });
    connect(rows, &QAbstractItemModel::rowsInserted, this, &TfrmPopup::ItemsChanged);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TfrmPopup::ItemsChanged);
    connect(rows, &QAbstractItemModel::modelReset, this, &TfrmPopup::ItemsChanged);
}

void TfrmPopup::FormCreate() {
    FUrls.clear();
}

void TfrmPopup::FormDestroy() {
    rows_.clear();
    FUrls.clear();
}

bool TfrmPopup::IsGrowing() const {
    return growing_;
}

int TfrmPopup::ItemCount() const {
    return built_ ? lbUrlList->count() : 0;
}

void TfrmPopup::AddUrl(const TUrl* url) {
    if (!url)
        return;
    AddCopy(*url, false);
}

// Thousands may fall due together: an item is found by its key, not by a walk over the rows.
void TfrmPopup::AddCopy(const TUrl& url, bool mayHaveOpened) {
    EnsureBuilt();
    if (const auto listed = rows_.find(url.KeyName); listed != rows_.end()) {
        QListWidgetItem* item = listed->second;
        rows_.erase(listed);
        delete lbUrlList->takeItem(lbUrlList->row(item));
    }
    FUrls.insert_or_assign(url.KeyName, url);
    const QString key = FromCp932(url.KeyName);
    auto* item = new QListWidgetItem(mayHaveOpened ? tr("%1（開いたかもしれません）").arg(key) : key);
    item->setData(kKeyRole, QByteArray::fromStdString(url.KeyName));
    item->setData(kMayHaveOpenedRole, mayHaveOpened);
    rows_.emplace(url.KeyName, item);
    lbUrlList->insertItem(0, item);
}

std::vector<WaitingPage> TfrmPopup::WaitingPages() const {
    std::vector<WaitingPage> pages;
    const int count = ItemCount();
    pages.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        const QListWidgetItem& item = *lbUrlList->item(row);
        if (const TUrl* copy = CopyAt(row)) {
            pages.push_back({copy->KeyName, copy->Url, copy->GetNextTime(),
                             item.data(kMayHaveOpenedRole).toBool()});
        }
    }
    return pages;
}

void TfrmPopup::RestorePages(const std::vector<WaitingPage>& pages) {
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        TUrl copy(app_.services.clock);
        copy.KeyName = page->KeyName;
        copy.Url = page->Url;
        copy.SetNextTime(page->DueTime);
        AddCopy(copy, page->MayHaveOpened);
    }
}

void TfrmPopup::ShowUrlList(Focus focus) {
    EnsureBuilt();
    SetScrollWidth();
    if (isVisible())
        BringToFront(focus);
    else if (!GrowIntoView(focus))
        return;
    QApplication::alert(this);
}

// Events run before each step, so a click in the list or a tray command is served while
// the window grows. One that closes the window ends the growth: the next showing places it
// anew. False when the window is no longer this growth's to finish.
bool TfrmPopup::GrowIntoView(Focus focus) {
    const int growth = ++growths_;
    struct Growing {
        bool& flag;
        explicit Growing(bool& f) : flag(f) { flag = true; }
        ~Growing() { flag = false; }
    } growing{growing_};
    setMinimumHeight(1);
    setMaximumHeight(QWIDGETSIZE_MAX);
    SetOuterHeight(kStartHeight);
    show();
    BringToFront(focus);
    // Again, now that the desktop may have given it a frame, and where this growth began
    // rather than wherever the desktop chose to map the window.
    PlaceOuter(growthTop_, kStartHeight);
    int top = growthTop_;
    for (int stepHeight = kFirstStepHeight; stepHeight < kGrowthLimit; stepHeight += kStepGrowth) {
        app_.services.pump.ProcessMessages();
        if (!isVisible() || growth != growths_)
            return false;
        app_.services.pump.Sleep(kStepPauseMs);
        top -= kStepGrowth / 2;
        PlaceOuter(top, stepHeight);
    }
    setFixedHeight(height());
    return true;
}

void TfrmPopup::BringToFront(Focus focus) {
    raise();
    if (focus == Focus::Take)
        activateWindow();
}

// For a window, Qt's position is that of its frame; the height is made the frame's too, so
// that top and height describe the same box whether or not the desktop draws a title bar.
// Every step of the growth lies within the screen's free area, whatever the panels take.
void TfrmPopup::PlaceOuter(int top, int outerHeight) {
    SetOuterHeight(outerHeight);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int left = area.right() + 1 - frameGeometry().width() - kRightMargin;
    move(KeptWithin(area, QRect(left, top, frameGeometry().width(), outerHeight)));
}

void TfrmPopup::SetOuterHeight(int outerHeight) {
    const int frame = frameGeometry().height() - height();
    resize(width(), std::max(1, outerHeight - frame));
}

void TfrmPopup::showEvent(QShowEvent* event) {
    EnsureBuilt();
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Placed before the desktop first maps the window, so it never appears elsewhere first.
void TfrmPopup::FormShow() {
    growthTop_ = QGuiApplication::primaryScreen()->geometry().top() + kShownTop;
    PlaceOuter(growthTop_, frameGeometry().height());
}

void TfrmPopup::hideEvent(QHideEvent* event) {
    if (built_)
        lbUrlList->ForgetClick();
    QWidget::hideEvent(event);
}

// Once the user has gone to another window, a key typed here again opens nothing before the
// next click into the list.
void TfrmPopup::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && built_ && !isActiveWindow())
        lbUrlList->ForgetClick();
    QWidget::changeEvent(event);
}

void TfrmPopup::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// Closing only hides the window: the items and their copies wait for the next showing.
void TfrmPopup::FormClose() {
    QToolTip::hideText();
}

void TfrmPopup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (built_) {
        AlignPanels();
    }
}

void TfrmPopup::SetScrollWidth() {
    const QFontMetrics metrics(lbUrlList->font());
    int widest = 0;
    for (int row = 0; row < lbUrlList->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(lbUrlList->item(row)->text()));
    lbUrlList->SetScrollWidth(widest + kScrollMargin);
}

void TfrmPopup::lbUrlListMouseMove(QPoint position) {
    const int row = lbUrlList->RowAt(position.y());
    if (row < 0 || row >= lbUrlList->count()) {
        FHoverIndex = -1;
        lbUrlList->SetItemIndex(-1);
        return;
    }
    lbUrlList->SetItemIndex(row);
    FHoverIndex = row;
    const TUrl* copy = CopyAt(row);
    lbUrlList->setToolTip(copy ? DetailsOf(*copy) : QString());
}

// The tooltip belongs to the band of the hovered row: leaving the band takes it down, and
// the next row's details come up as soon as the pointer rests there.
void TfrmPopup::UrlListShowHint(const QHelpEvent& request) {
    const QString text = lbUrlList->toolTip();
    if (FHoverIndex < 0 || FHoverIndex >= lbUrlList->count() || text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QWidget* rows = lbUrlList->viewport();
    const QRect item = lbUrlList->visualItemRect(lbUrlList->item(FHoverIndex));
    const QRect band(0, item.top(), rows->width(), item.height());
    QToolTip::showText(request.globalPos(), text, rows, band, kHintShowMs);
}

void TfrmPopup::lbUrlListClick() {
    const int row = lbUrlList->ItemIndex();
    const TUrl* copy = CopyAt(row);
    if (!copy)
        return;
    const std::string key = copy->KeyName;
    if (!opening_.insert(key).second)
        return; // asked already; the browser has not answered yet
    static const std::string kNoBrowser;
    const std::string& browserPath = app_.frmTop ? app_.frmTop->GetBrowserPath() : kNoBrowser;
    const QPointer<TfrmPopup> self(this);
    app_.services.launcher.OpenLater(browserPath, copy->Url, [self, key](const LaunchResult& result) {
        if (self)
            self->ListedPageAnswered(key, result);
    });
}

// The item goes once the browser has the page; the list is served meanwhile.
void TfrmPopup::ListedPageAnswered(const std::string& key, const LaunchResult& result) {
    opening_.erase(key);
    if (!result.opened) {
        // The item stays so that nothing is lost; the user learns why it did not open.
        app_.services.dialogs.ShowError(QString::fromStdString(result.reason), windowTitle());
        return;
    }
    const auto listed = rows_.find(key);
    if (listed == rows_.end())
        return; // removed meanwhile
    RemoveRow(lbUrlList->row(listed->second));
    if (lbUrlList->count() == 0)
        close();
}

// Removing leaves the window up even when the list becomes empty.
void TfrmPopup::mmDelClick() {
    const int row = lbUrlList->ItemIndex();
    if (row < 0)
        return;
    RemoveRow(row);
}

// An entry whose page did not open waits, armed, until its item is opened or removed here.
void TfrmPopup::RemoveRow(int row) {
    const std::string key = KeyOf(*lbUrlList->item(row));
    rows_.erase(key);
    delete lbUrlList->takeItem(row);
    lbUrlList->SetItemIndex(-1);
    if (app_.frmTop)
        app_.frmTop->ListedEntryDone(key);
}

void TfrmPopup::mmInfoClick() {
    const TUrl* copy = CopyAt(lbUrlList->ItemIndex());
    if (!copy)
        return;
    app_.services.dialogs.MessageBox(DetailsOf(*copy), tr("情報"), MessageIcon::Information,
                                     MessageButtons::Ok);
}

void TfrmPopup::ybCloseBtnClick() {
    close();
}

const TUrl* TfrmPopup::CopyAt(int row) const {
    if (row < 0 || row >= lbUrlList->count())
        return nullptr;
    const auto copy = FUrls.find(KeyOf(*lbUrlList->item(row)));
    return copy != FUrls.end() ? &copy->second : nullptr;
}

// A weekly entry also says on which days it comes back.
QString TfrmPopup::DetailsOf(const TUrl& copy) const {
    QString details = tr("タイトル：%1\nURL：%2\n指定時間：%3")
                          .arg(FromCp932(copy.KeyName), FromCp932(copy.Url),
                               QString::fromStdString(FormatDateTime(copy.GetNextTime())));
    if (const QString rule = WeeklyRuleText(copy); !rule.isEmpty()) {
        details += QStringLiteral("\n") + rule;
    }
    return details;
}

} // namespace pagebell
