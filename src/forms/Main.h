#pragma once

#include "forms/AppContext.h"
#include "forms/KeyTextCache.h"
#include "store/FavoritesHarvest.h"

#include <QFont>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QRadioButton;
class QStatusBar;

namespace pagebell {

class TGlimButton;
class TKeyListBox;
class TSCMake;
class TUpDown;
class TUrl;

// The editor window: every entry of the program's list by its key name, and the URL and
// schedule of one entry at a time. It keeps no copy of an entry, only the key names in its
// list box and one entry's fields in its controls. Created hidden; the resident form shows
// it (refilling the key list and clearing the fields first), and closing it only hides it.
class TfrmMain final : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(TApp& app, Controls controls = Controls::Now);
    ~TfrmMain() override;
    // Makes the controls if they are not made yet.
    void EnsureBuilt();

    // Moving between the entry's fields and the controls.
    void ClearEditor();
    void LoadEntry(TUrl* entry);
    void StoreEntry(TUrl* entry);
    void ShowDateTime(double dateTime);
    // The date boxes as a date-time; empty when their texts name no date and time of day.
    std::optional<double> ComposeDateTime() const;
    void SetScrollWidth();
    // Replaces the key list with the list's key names, leaving nothing selected.
    void SetKeyList(const TUrlList& urls);
    // What the entry of a row of the key list will do: its next time, "済" or "無効".
    QString StateTextAt(int row) const;
    // A weekly entry's rule in words ("毎週 月・木 9:00"), shown as its row's tool tip.
    QString RuleTextAt(int row) const;
    // A row's tool tip: the whole key name, which the row may show shortened, its state and
    // its rule in words.
    QString RowTipAt(int row) const;
    // Shows the entries' states anew, after a tick or a change has moved them on.
    void ShowEntryStates();

    // Handlers of the controls.
    void rbSiteiClick();
    void rbIntervalClick();
    void rbMaiClick();
    void edUrlChange();
    void lbUrlListClick();
    void lbUrlListDblClick();
    void ShowAppHint(const QString& hint);

    // Commands.
    void ybAddBtnClick();
    void ybDelBtnClick();
    void ybKakuBtnClick();
    void ybKeyModBtnClick();
    void ybOpenURLBtnClick();
    void ybWebBtnClick();
    void ybEndBtnClick();
    void mmENdClick();
    void ybOkiniBtnClick();
    void mmRegistClick();
    void mmSDelClick();
    // Starting at login: the shortcut in the Startup folder. Each gives false, after telling
    // the user what went wrong with which file, when the shortcut could not be made or removed.
    bool RegistStartup();
    bool DeleteStartup();
    // The first run's registration: as RegistStartup, but a shortcut that starts another
    // program which still exists is left as it is, without a word.
    bool RegistStartupOnFirstRun();
    // Shows the create items or the delete items of both menus, as the shortcut exists or not.
    void UpdateStartupMenu();
    // 0, or the code (-1 to -11) of the first check that the fields fail.
    std::int32_t ValidateInput();
    // Before input that is not confirmed yet would be lost, asks whether to confirm it: Yes
    // confirms it, No puts the entry's stored fields back. False when it could not be
    // confirmed; the input then stays as typed.
    bool SettleUnconfirmedInput();
    // The event-information file lies beside url.dat; its commands are shown only while it does.
    bool EventInfoFileExists() const;
    void FollowEventInfoFile();

    QWidget* ClientArea = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mmFile = nullptr;
    QAction* L1 = nullptr;
    QAction* mmENd = nullptr;
    QMenu* mmEdit = nullptr;
    QAction* mmAdd = nullptr;
    QAction* mmDel = nullptr;
    QAction* mmMod = nullptr;
    QAction* mmOkini = nullptr;
    QAction* mmWeb = nullptr;
    QMenu* S1 = nullptr;
    QAction* mmRegist = nullptr;
    QAction* mmSDel = nullptr;

    QLabel* Label1 = nullptr;
    TKeyListBox* lbUrlList = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edUrl = nullptr;
    QWidget* Panel1 = nullptr;
    QRadioButton* rbSitei = nullptr;
    QCheckBox* cbDel = nullptr;
    // 有効: the entry opens at its times; switched off it keeps its schedule and never opens.
    QCheckBox* cbActive = nullptr;
    QWidget* Panel2 = nullptr;
    QLineEdit* edYear = nullptr;
    TUpDown* udYear = nullptr;
    QLineEdit* edMonth = nullptr;
    TUpDown* udMonth = nullptr;
    QLineEdit* edDay = nullptr;
    TUpDown* udDay = nullptr;
    QLineEdit* edHour = nullptr;
    TUpDown* udHour = nullptr;
    QLineEdit* edMin = nullptr;
    TUpDown* udMin = nullptr;
    QRadioButton* rbInterval = nullptr;
    QWidget* Panel3 = nullptr;
    QLineEdit* edInterval = nullptr;
    QComboBox* cbType = nullptr;
    QRadioButton* rbMai = nullptr;
    QWidget* Panel4 = nullptr;
    QComboBox* cbType2 = nullptr;
    QLineEdit* edDay2 = nullptr;
    TUpDown* udDay2 = nullptr;
    QLineEdit* edHour2 = nullptr;
    TUpDown* udHour2 = nullptr;
    QLineEdit* edMin2 = nullptr;
    TUpDown* udMin2 = nullptr;
    QLabel* lbDay2 = nullptr;
    // 毎週's weekdays, Sunday first; they stand in a row below while 毎週 is chosen.
    std::array<QCheckBox*, 7> cbWeekdays{};
    TGlimButton* ybAdd = nullptr;
    TGlimButton* ybDel = nullptr;
    TGlimButton* ybKeyMod = nullptr;
    TGlimButton* ybOkini = nullptr;
    TGlimButton* ybWeb = nullptr;
    TGlimButton* ybOpenURL = nullptr;
    TGlimButton* ybKaku = nullptr;
    TGlimButton* ybEnd = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // Writes the Startup shortcut; made when first needed.
    TSCMake* SCMake1 = nullptr;
    // Sets the Startup items of the tray menu: true shows the delete item, false the create item.
    std::function<void(bool shortcutExists)> OnStartupMenuUpdate;

    // The controls may differ from the entry last loaded.
    bool FChanged = false;
    // Position in the key list of the entry last loaded.
    std::int32_t FLoadedIndex = 0;
    // The last confirm stored the entry and saved the file.
    bool FConfirmed = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using BoxAndArrows = std::pair<QLineEdit*, TUpDown*>;

    void BuildControls();
    void BuildMenu();
    void SetTabOrder();
    void ConnectHandlers();
    // Enter in a field confirms, Escape minimises.
    void BindKeys();
    std::array<BoxAndArrows, 5> DateBoxes() const;
    std::array<BoxAndArrows, 3> PeriodicBoxes() const;
    void UncheckKinds();
    void EnableSubPanel(QWidget* panel);
    // Shows the weekdays in place of the day of the month while 毎週 is chosen.
    void FollowPeriod();
    bool WeeklyChosen() const;
    std::int32_t WeekdayMask() const;
    // SCMake1, made when first needed, with the shortcut's name.
    TSCMake& ShortcutMaker();
    std::filesystem::path StartupShortcutPath();
    // The key name typed into an input box as stored bytes; empty (after telling the user)
    // when it holds a character that cannot be stored.
    std::optional<std::string> StorableKey(const QString& typed, const QString& caption);
    // Asks whether the input not confirmed yet is to be confirmed before it is left; true: yes.
    bool AsksToConfirmChanges();
    // Asks for a key name in an input box that first shows `shown`. A name that cannot be
    // stored is refused in a box with `caption` and asked for again, the typed text still in
    // the input box. Empty when the user leaves the box empty or gives its text back unchanged
    // (as キャンセル does).
    std::optional<std::string> AskKeyName(const QString& prompt, const QString& shown,
                                          const QString& caption);
    bool KeyListHolds(const std::string& keyName) const;
    // Opens an address in the browser; a failure is told in a box with this caption.
    void OpenInBrowser(const std::string& url, const QString& caption);
    // Writes the install file of the Favorites folder's shortcuts beside url.dat and returns
    // its path; StoreError when it cannot be written.
    std::filesystem::path HarvestFavorites();
    ResidentForm& Top() const;
    TUrlList& Urls() const;
    const TUrl* EntryAtRow(int row) const;

    // Once the menu is made: keeps its Startup items up to date.
    void ShowStartupItems();
    void SetStartupItems();
    bool StartupStartsAnotherProgram();

    TApp& app_;
    bool built_ = false;
    std::optional<bool> startupShortcutSeen_; // none before the first look
    bool placed_ = false;
    int weeklyRowShown_ = 0; // how much the schedule panels have grown for the weekdays
    KeyTextCache keyTexts_;
    FavoritesHarvest lastHarvest_;
};

} // namespace pagebell
