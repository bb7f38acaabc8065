// The editor window's construction (its handlers and the hints of every window), and what
// happens as it is shown and closed.
#include "forms/Main.h"

#include "controls/GlimButton.h"
#include "controls/UpDown.h"
#include "forms/MainKeyList.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/Url.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <exception>
#include <filesystem>
#include <system_error>

namespace pagebell {
namespace {

// The status bar shows the hint of whatever control of any window is under the pointer:
// Qt announces it to the control and its parents as a status tip.
class HintWatcher final : public QObject {
public:
    HintWatcher(TfrmMain& editor) : QObject(&editor), editor_(editor) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StatusTip) {
            editor_.ShowAppHint(static_cast<QStatusTipEvent*>(event)->tip());
        }
        return false;
    }

private:
    TfrmMain& editor_;
};

constexpr Qt::WindowFlags kFixedWindowWithCloseBox =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;

} // namespace

TfrmMain::TfrmMain(TApp& app, Controls controls)
    : QMainWindow(nullptr, kFixedWindowWithCloseBox), app_(app) {
    app_.frmMain = this;
    if (controls == Controls::Now) {
        EnsureBuilt();
    }
}

void TfrmMain::EnsureBuilt() {
    if (built_) {
        return;
    }
    built_ = true;
    BuildControls();
    BuildMenu();
    SetTabOrder();
    ConnectHandlers();
    BindKeys();
    new HintWatcher(*this);
    ShowStartupItems();
    FollowEventInfoFile();
}

TfrmMain::~TfrmMain() {
    if (app_.frmMain == this) {
        app_.frmMain = nullptr;
    }
}

void TfrmMain::ConnectHandlers() {
    connect(lbUrlList, &TKeyListBox::UserSelectionChanged, this, [this] { lbUrlListClick(); });
    connect(lbUrlList, &QAbstractItemView::doubleClicked, this, [this] { lbUrlListDblClick(); });

    const auto changed = [this] { edUrlChange(); };
    for (QLineEdit* box :
         {edUrl, edYear, edMonth, edDay, edHour, edMin, edInterval, edDay2, edHour2, edMin2}) {
        connect(box, &QLineEdit::textChanged, this, changed);
    }
    connect(cbType, &QComboBox::currentIndexChanged, this, changed);
    connect(cbType2, &QComboBox::currentIndexChanged, this, changed);
    connect(cbType2, &QComboBox::currentIndexChanged, this, [this] { FollowPeriod(); });
    for (QCheckBox* day : cbWeekdays) {
        connect(day, &QCheckBox::toggled, this, changed);
    }
    connect(cbDel, &QCheckBox::toggled, this, changed);
    connect(cbActive, &QCheckBox::toggled, this, changed);
    lbUrlList->SetNotes([this](int row) { return StateTextAt(row); });
    lbUrlList->SetTips([this](int row) { return RowTipAt(row); });

    connect(rbSitei, &QRadioButton::clicked, this, [this] { rbSiteiClick(); });
    connect(rbInterval, &QRadioButton::clicked, this, [this] { rbIntervalClick(); });
    connect(rbMai, &QRadioButton::clicked, this, [this] { rbMaiClick(); });

    ybAdd->OnBtnClick = [this](TGlimButton*) { ybAddBtnClick(); };
    ybDel->OnBtnClick = [this](TGlimButton*) { ybDelBtnClick(); };
    ybKeyMod->OnBtnClick = [this](TGlimButton*) { ybKeyModBtnClick(); };
    ybOkini->OnBtnClick = [this](TGlimButton*) { ybOkiniBtnClick(); };
    ybWeb->OnBtnClick = [this](TGlimButton*) { ybWebBtnClick(); };
    ybOpenURL->OnBtnClick = [this](TGlimButton*) { ybOpenURLBtnClick(); };
    ybKaku->OnBtnClick = [this](TGlimButton*) { ybKakuBtnClick(); };
    ybEnd->OnBtnClick = [this](TGlimButton*) { ybEndBtnClick(); };

    connect(L1, &QAction::triggered, this, [this] { ybEndBtnClick(); });
    connect(mmENd, &QAction::triggered, this, [this] { mmENdClick(); });
    connect(mmAdd, &QAction::triggered, this, [this] { ybAddBtnClick(); });
    connect(mmDel, &QAction::triggered, this, [this] { ybDelBtnClick(); });
    connect(mmMod, &QAction::triggered, this, [this] { ybKeyModBtnClick(); });
    connect(mmOkini, &QAction::triggered, this, [this] { ybOkiniBtnClick(); });
    connect(mmWeb, &QAction::triggered, this, [this] { ybWebBtnClick(); });
    connect(mmRegist, &QAction::triggered, this, [this] { mmRegistClick(); });
    connect(mmSDel, &QAction::triggered, this, [this] { mmSDelClick(); });
}

void TfrmMain::ShowAppHint(const QString& hint) {
    StatusBar1->showMessage(hint);
}

// The window opens in the middle of the screen; after that it stays where the user put it.
void TfrmMain::showEvent(QShowEvent* event) {
    EnsureBuilt();
    FollowEventInfoFile();
    QMainWindow::showEvent(event);
    if (placed_) {
        return;
    }
    placed_ = true;
    if (const QScreen* shownOn = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shownOn->geometry().center());
        move(frame.topLeft());
    }
}

// Closing (the 最小化 button or the window's close box) only hides the window, but the
// fields are cleared when it opens again: input not confirmed yet is settled first.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!SettleUnconfirmedInput()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// The same question as when the user moves to another entry. Yes confirms the entry that is
// selected; No drops the input, as moving on does.
bool TfrmMain::SettleUnconfirmedInput() {
    if (!built_ || !FChanged) {
        return true;
    }
    if (AsksToConfirmChanges()) {
        ybKakuBtnClick();
        return FConfirmed;
    }
    const int row = lbUrlList->SelectedRow();
    LoadEntry(row < 0 ? nullptr : Urls().GetUrl(lbUrlList->KeyAt(row)));
    FChanged = false;
    return true;
}

bool TfrmMain::AsksToConfirmChanges() {
    return app_.services.dialogs.AskYesNo(tr("データが変更されています。\n確定しますか？"),
                                          tr("データ移動"));
}

// A folder that cannot be found has no file to offer either.
bool TfrmMain::EventInfoFileExists() const {
    try {
        std::error_code ignored;
        return std::filesystem::is_regular_file(app_.services.paths.DataFolder() / "info.pb",
                                                ignored);
    } catch (const std::exception&) {
        return false;
    }
}

// Looked at each time the window is shown: the file may have come or gone meanwhile.
void TfrmMain::FollowEventInfoFile() {
    if (ybWeb) {
        ybWeb->setVisible(EventInfoFileExists());
    }
}

ResidentForm& TfrmMain::Top() const {
    return *app_.frmTop;
}

TUrlList& TfrmMain::Urls() const {
    return app_.frmTop->Urls();
}

} // namespace pagebell
