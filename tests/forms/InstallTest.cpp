/*
 * Tests the install dialog through the favourites command and, for descriptions and layout, by
 * calling ShowInstall with a prepared list. Shortcut files written into the fake Favorites folder
 * are harvested into the install file and offered as rows; ticked rows join the URL list when the
 * install button is pressed. A lambda plays the user while the dialog is open, and the checks
 * after it look at the list, the file and the recorded message boxes. Names already in the list,
 * unconfirmed edits and an install file that cannot be written each change that path.
 */
#include "forms/Install.h"
#include "controls/GlimButton.h"
#include "forms/MainFixture.h"
#include "forms/WhileInstallShown.h"
#include "store/FavoritesHarvest.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include <gmock/gmock.h>

#include <functional>

namespace pagebell::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Shared by the notice before the dialog, the reminder after installing and the error for an
// unwritable install file.
const QString kFavoritesCaption = QStringLiteral("お気に入りの追加");
// Asks the user to give the added URLs their times, since favourites arrive without a schedule.
const QString kAddTimes = QStringLiteral("ここで追加したURLに時間情報を追加してください。");
// Display suffix only: a present "MINE" is shown with it, but the suffix is not part of the key.
const QString kPresent = QStringLiteral("（登録済み）");

// The reminder, an empty line, then the number of entries not added because their name is in the
// list already.
QString AddTimesLeavingOut(int skipped) {
    return kAddTimes + QStringLiteral("\n\n同じ名前がすでにリストにある %1 件は追加していません。")
                           .arg(skipped);
}

class InstallDialog : public EditorFixture {
protected:
    TfrmInstall& Install() { return *app->Context().frmInstall; }
    std::filesystem::path Favorites() { return paths.FavoritesFolder(); }

    // Subfolders in the relative path are created as needed. The file's name without ".url"
    // becomes the key, so "News/Beta.url" is offered as "Beta".
    void Shortcut(const std::string& relative, const std::string& url) {
        const std::filesystem::path path = Favorites() / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path, "[InternetShortcut]\r\nURL=" + url + "\r\n");
    }

    // The favourites command, with the user acting in the dialog; false if it never opened.
    bool RunFavorites(std::function<void(TfrmInstall&)> act) {
        // Must exist before the command is run, as it catches the dialog while that is open.
        WhileInstallShown user(Install(), std::move(act));
        Editor().ybOkiniBtnClick();
        // Exactly one showing counts as success, so a dialog shown twice gives false as well.
        return user.shown == 1;
    }

    // Gives the displayed texts, so a name the list holds comes back with kPresent appended.
    QStringList Offered() {
        QStringList keys;
        for (int i = 0; i < Install().clbUrlList->count(); ++i) {
            keys << Install().clbUrlList->TextAt(i);
        }
        return keys;
    }

    // The user selects the row with the mouse and ticks it with the space bar.
    void Tick(int row) {
        // Uses real mouse and key events instead of SetChecked, so a row that refuses its tick is
        // tested as the user meets it. The click also makes the row current, which fills the
        // detail fields.
        TKeyListBox& list = *Install().clbUrlList;
        list.doItemsLayout();
        Click(*list.viewport(), list.RowRect(row).center());
        PressKey(list, Qt::Key_Space);
    }
    // Selects a row without ticking it, for tests that only look at the details.
    void ClickOffered(int row) {
        TKeyListBox& list = *Install().clbUrlList;
        list.doItemsLayout();
        Click(*list.viewport(), list.RowRect(row).center());
    }
    // Calls the button's handler directly with the button as sender; no mouse event is involved.
    void Press(TGlimButton& button) { button.OnBtnClick(&button); }

    std::vector<QString> Captions() {
        std::vector<QString> captions;
        for (const FakeDialogs::Shown& box : dialogs.shown) {
            captions.push_back(box.caption);
        }
        return captions;
    }
};

TEST_F(InstallDialog, TickedFavouritesJoinTheListInactiveAndTheEditorOpens) {
    AddEntry(QStringLiteral("mine"), "http://mine/");
    Shortcut("Alpha.url", "http://alpha/");
    // The comma in the address forces quotes around that field in the install file, and the
    // subfolder shows that the harvest descends into folders.
    Shortcut("News/Beta.url", "http://beta/?a=1,2");
    Shortcut("天気.url", "http://weather/");

    EXPECT_TRUE(RunFavorites([&](TfrmInstall& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pagebellデータのインストール"));
        EXPECT_THAT(Offered(), ElementsAre("Alpha", "Beta", QStringLiteral("天気")));
        EXPECT_TRUE(dialog.edUrl->text().isEmpty());
        // Ticked from the bottom up, to show that the order of ticking does not decide the order
        // of adding.
        Tick(2);
        Tick(1);
        // Row 1 was clicked last, so the details are Beta's.
        EXPECT_EQ(dialog.edUrl->text(), "http://beta/?a=1,2");
        EXPECT_FALSE(dialog.mmSetsumei->isVisible()); // a favourite's description is one blank
        Press(*dialog.ybInstall);
    }));

    // Alpha is in the file although it was not ticked: the file records what was offered, and only
    // the URL list depends on the ticks.
    EXPECT_EQ(ReadFile(paths.DataFolder() / kFavoritesInstallFileName),
              "Alpha,http://alpha/,-1,\" \",0,\" \"\r\n"
              "Beta,\"http://beta/?a=1,2\",-1,\" \",0,\" \"\r\n"
              "\x93\x56\x8b\x43,http://weather/,-1,\" \",0,\" \"\r\n");
    // One entry of the user's own plus the two ticked rows.
    ASSERT_EQ(Urls().Count(), 3);
    EXPECT_EQ(Urls().KeyAt(1), "Beta"); // in the list's order, not the order of ticking
    EXPECT_EQ(Urls().KeyAt(2), Cp932(QStringLiteral("天気")));
    for (int i : {1, 2}) {
        EXPECT_EQ(Urls().UrlAt(i)->Active(), 0);
        EXPECT_EQ(Urls().UrlAt(i)->Kind, -1);
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kAddTimes);
    EXPECT_EQ(dialogs.shown[0].caption, kFavoritesCaption);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_THAT(Keys(), ElementsAre("mine", "Beta", QStringLiteral("天気")));
    // Keys() is compared as Unicode text, SavedKeys() as CP932 bytes.
    EXPECT_THAT(SavedKeys(), ElementsAre("mine", "Beta", Cp932(QStringLiteral("天気"))));
}

TEST_F(InstallDialog, NothingTickedIsRefusedAndClosingAddsNothing) {
    Shortcut("Alpha.url", "http://alpha/");
    EXPECT_TRUE(RunFavorites([&](TfrmInstall& dialog) {
        // With no tick the button reports an error and leaves the dialog open, so the user can go
        // on.
        Press(*dialog.ybInstall);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("チェックが一つもついていません。"));
        EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("データの追加"));
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        Tick(0);
        // Closing throws the tick away without asking: no second box is recorded and the list
        // stays empty.
        dialog.close(); // the close box, after ticking
    }));
    EXPECT_EQ(Urls().Count(), 0);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(Editor().isVisible());

    // The same again through the dialog's own close button.
    EXPECT_TRUE(RunFavorites([&](TfrmInstall& dialog) {
        Tick(0);
        Press(*dialog.ybClose);
    }));
    EXPECT_EQ(Urls().Count(), 0);
}

TEST_F(InstallDialog, EmptyFavoritesOfferNothing) {
    // The folder is removed, not just emptied. The command must still open the dialog, with no
    // rows and no report of a missing folder.
    std::filesystem::remove_all(Favorites());
    EXPECT_TRUE(RunFavorites([&](TfrmInstall& dialog) {
        EXPECT_EQ(dialog.clbUrlList->count(), 0);
        Press(*dialog.ybInstall);
    }));
    EXPECT_THAT(Captions(), ElementsAre(QStringLiteral("データの追加")));
    EXPECT_EQ(ReadFile(paths.DataFolder() / kFavoritesInstallFileName), "");
}

// Each row of a repeated name shows its own shortcut; the first one ticked is added, and the
// other is left out and counted, since the list holds the name by then.
TEST_F(InstallDialog, RepeatedKeyNamesShowTheirOwnShortcutAndTheFirstTickedIsAdded) {
    Shortcut("A/Same.url", "http://first/");
    Shortcut("B/Same.url", "http://second/");
    EXPECT_TRUE(RunFavorites([&](TfrmInstall& dialog) {
        EXPECT_THAT(Offered(), ElementsAre("Same", "Same"));
        // The two rows share a key, so the details have to be looked up by row; a lookup by name
        // would show the first address for both.
        ClickOffered(1);
        EXPECT_EQ(dialog.edUrl->text(), "http://second/");
        EXPECT_EQ(dialog.edOrigin->text(), QStringLiteral("お気に入りフォルダ（B/Same.url）"));
        ClickOffered(0);
        EXPECT_EQ(dialog.edUrl->text(), "http://first/");
        EXPECT_EQ(dialog.edOrigin->text(), QStringLiteral("お気に入りフォルダ（A/Same.url）"));
        Tick(1);
        Tick(0);
        Press(*dialog.ybInstall);
    }));
    ASSERT_EQ(Urls().Count(), 1);
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://first/");
    EXPECT_EQ(dialogs.shown.back().text, AddTimesLeavingOut(1));
}

// The user's entry of that name, schedule and all, is worth more than a favourite's address.
TEST_F(InstallDialog, AKeyNameTheListHoldsIsShownAsPresentAndCannotBeAdded) {
    // An active entry with an interval of 5, so that any overwriting by the favourite would show
    // in its fields.
    AddInterval(QStringLiteral("mine"), "http://mine/", 5, 1).SetActive(1);
    // Differs from "mine" only in letter case, which is enough to count as the same name.
    Shortcut("MINE.url", "http://other/");
    Shortcut("New.url", "http://new/");
    EXPECT_TRUE(RunFavorites([&](TfrmInstall& dialog) {
        EXPECT_THAT(Offered(), ElementsAre("MINE" + kPresent, "New"));
        // The space bar leaves the box empty, but the click still selects the row, so its address
        // and the explanation appear.
        Tick(0);
        EXPECT_FALSE(dialog.clbUrlList->IsChecked(0));
        EXPECT_EQ(dialog.edUrl->text(), "http://other/");
        EXPECT_TRUE(dialog.lbPresent->isVisible());
        EXPECT_EQ(dialog.lbPresent->text(),
                  QStringLiteral("この名前はすでにリストにあるため、追加できません。"));
        // The refused tick counts as none, so installing reports that nothing is ticked.
        Press(*dialog.ybInstall);
        EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("チェックが一つもついていません。"));
        Tick(1);
        EXPECT_FALSE(dialog.lbPresent->isVisible());
        Press(*dialog.ybInstall);
    }));
    ASSERT_EQ(Urls().Count(), 2);
    EXPECT_EQ(Urls().KeyAt(0), "mine");
    EXPECT_EQ(Urls().UrlAt(0)->Url, "http://mine/");
    EXPECT_EQ(Urls().UrlAt(0)->Kind, 1);
    EXPECT_EQ(Urls().UrlAt(0)->Interval, 5);
    EXPECT_EQ(Urls().UrlAt(0)->Active(), 1);
    EXPECT_EQ(Urls().KeyAt(1), "New");
    // The one left out is "MINE", counted although it could not be ticked.
    EXPECT_EQ(dialogs.shown.back().text, AddTimesLeavingOut(1));
    EXPECT_EQ(dialogs.shown.back().caption, kFavoritesCaption);
}

TEST_F(InstallDialog, DescriptionShowsOnlyForEntriesThatHaveOne) {
    TUrlList offered(clock);
    // The sixth field is the description. Quotes keep its comma inside one field, while a single
    // blank counts as no description.
    offered.LoadSch(
        {"described,http://d/,-1,,0,\"A note, with commas\"", "plain,http://p/,-1,,0,\" \""});
    WhileInstallShown user(Install(), [&](TfrmInstall& dialog) {
        ClickOffered(0);
        EXPECT_TRUE(dialog.lbSetsumei->isVisible());
        EXPECT_TRUE(dialog.mmSetsumei->isVisible());
        EXPECT_EQ(dialog.mmSetsumei->toPlainText(), "A note, with commas");
        ClickOffered(1);
        EXPECT_EQ(dialog.edUrl->text(), "http://p/");
        EXPECT_FALSE(dialog.lbSetsumei->isVisible());
        EXPECT_FALSE(dialog.mmSetsumei->isVisible());
    });
    Install().ShowInstall(offered);
    EXPECT_EQ(user.shown, 1);
}

// A long address shows where it starts, every row has its check box, ticked or not, and a row
// is tall enough for its letters' descenders and for the check box.
TEST_F(InstallDialog, RowsAndAddressesShowWhole) {
    // Makes row 2 below a name the list already holds, for the second picture.
    AddEntry(QStringLiteral("天気予報"), "http://weather/");
    const std::string longAddress =
        "https://www.example.com/news/2026/12/17/" + std::string(120, 'x') + "/page.html";
    TUrlList offered(clock);
    offered.LoadSch(
        {"\"Long address\"," + longAddress + ",-1,\" \",0,\" \"",
         "\"Unticked, typography\",https://typography.example/,-1,\" \",0,\" \"",
         Cp932(QStringLiteral("天気予報")) + ",http://weather.example/,-1,\" \",0,\" \"",
         "\"Ticked page\",https://ticked.example/,-1,\" \",0,\" \""},
        "test");
    // Row 3 is ticked in code and row 0 selected by a click, so the checks cover ticked and
    // unticked rows alike.
    WhileInstallShown user(Install(), [&](TfrmInstall& dialog) {
        TKeyListBox& list = *dialog.clbUrlList;
        list.SetChecked(3, true);
        ClickOffered(0);
        const QPixmap shot = dialog.grab(); // lays the address out as shown
        EXPECT_EQ(dialog.edUrl->text().toStdString(), longAddress);
        // Position 0 alone does not prove that the start of the address is in view, so the
        // cursor's rectangle is checked too: in a field 400 pixels wide its centre may be at 100
        // at most.
        EXPECT_EQ(dialog.edUrl->cursorPosition(), 0);
        const QRect cursor = dialog.edUrl->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_LE(cursor.center().x(), dialog.edUrl->width() / 4);
        EXPECT_EQ(list.textElideMode(), Qt::ElideRight);

        const int lineHeight = QFontMetrics(list.font()).lineSpacing();
        const int boxHeight = list.style()->pixelMetric(QStyle::PM_IndicatorHeight);
        for (int row = 0; row < list.count(); ++row) {
            const QModelIndex index = list.model()->index(row, 0);
            EXPECT_TRUE(index.flags().testFlag(Qt::ItemIsUserCheckable)) << row;
            // Qt draws no check box for an item without check state data, so unticked rows must
            // give Unchecked rather than an invalid value.
            const QVariant check = index.data(Qt::CheckStateRole);
            EXPECT_TRUE(check.isValid()) << row;
            EXPECT_EQ(check.toInt(), row == 3 ? Qt::Checked : Qt::Unchecked) << row;
            // The taller of the two sets the limit: with a line spacing of 17 and a box of 13, a
            // row needs at least 17 pixels.
            EXPECT_GE(list.RowRect(row).height(), std::max(lineHeight, boxHeight)) << row;
        }

        // Saving a pixmap does not create folders, so the folder is made first.
        QDir().mkpath(PAGEBELL_ARTIFACTS);
        EXPECT_TRUE(shot.save(QStringLiteral(PAGEBELL_ARTIFACTS "/install-dialog.png")));
        ClickOffered(2);
        EXPECT_TRUE(
            dialog.grab().save(QStringLiteral(PAGEBELL_ARTIFACTS "/install-dialog-present.png")));
    });
    // One origin per offered line, in the same order as the lines.
    Install().ShowInstall(offered, {QStringLiteral("Firefox（abcd.default-release）"),
                                    QStringLiteral("お気に入りフォルダ（News/Typography.url）"),
                                    QStringLiteral("Chromium（Default）"),
                                    QStringLiteral("お気に入りフォルダ（Ticked.url）")});
    EXPECT_EQ(user.shown, 1);
}

struct UnconfirmedCase {
    const char* name;
    MessageAnswer answer;
    const char* url; // what the user typed into the edited entry
    // Whether the install dialog is expected to open after the answer.
    bool opens;
    // The address the list should hold for the edited entry afterwards.
    const char* stored;
};

class InstallAfterEditing : public InstallDialog,
                            public testing::WithParamInterface<UnconfirmedCase> {};

TEST_P(InstallAfterEditing, AsksToConfirmTheEditedEntryFirst) {
    const UnconfirmedCase& c = GetParam();
    AddEntry(QStringLiteral("edited"), "http://before/");
    Shortcut("Alpha.url", "http://alpha/");
    Top().OpenEditor();
    ClickRow(0);
    Editor().edUrl->setText(QString::fromUtf8(c.url));
    // Without an unconfirmed change the command would have nothing to ask, so the case stops here
    // if the edit did not register.
    ASSERT_TRUE(Editor().FChanged);
    dialogs.answers = {c.answer};

    // Only "Yes" with an invalid entry holds the dialog back; "No" drops the edit and goes on.
    EXPECT_EQ(RunFavorites([](TfrmInstall&) {}), c.opens);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("データが変更されています。\n確定しますか？"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("データ移動"));
    EXPECT_EQ(Urls().UrlAt(0)->Url, c.stored);
    if (!c.opens) {
        EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("URLを入力してください"));
    }
}

// The name of each case becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Answers, InstallAfterEditing,
    testing::Values(
        UnconfirmedCase{"No", MessageAnswer::No, "http://typed/", true, "http://before/"},
        UnconfirmedCase{"YesValid", MessageAnswer::Yes, "http://typed/", true, "http://typed/"},
        UnconfirmedCase{"YesInvalid", MessageAnswer::Yes, "", false, "http://before/"}),
    [](const testing::TestParamInfo<UnconfirmedCase>& row) { return row.param.name; });

TEST_F(InstallDialog, RenamedNamesAndUnwritableInstallFileAreReported) {
    Shortcut("Crème.url", "http://creme/");
    // The notice about the changed name comes before the dialog, so it is already recorded when
    // the lambda runs.
    EXPECT_TRUE(RunFavorites([&](TfrmInstall&) {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].caption, kFavoritesCaption);
        EXPECT_THAT(dialogs.shown[0].text.toStdString(), HasSubstr("・Crème.url"));
        EXPECT_THAT(Offered(), ElementsAre("Cr?me"));
    }));

    // Something that is no file stands where the install file goes.
    dialogs.shown.clear();
    // The first run left a real file here. A folder of the same name takes its place, so that
    // writing must fail.
    std::filesystem::remove(paths.DataFolder() / kFavoritesInstallFileName);
    std::filesystem::create_directory(paths.DataFolder() / kFavoritesInstallFileName);
    // A failed write ends the command before the dialog, and the error is the only box: the notice
    // about the changed name does not appear this time.
    EXPECT_FALSE(RunFavorites([](TfrmInstall&) {}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, kFavoritesCaption);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), HasSubstr(kFavoritesInstallFileName));
}

TEST_F(InstallDialog, CommandWhileTheDialogIsOpenOnlyBringsItForward) {
    Shortcut("Alpha.url", "http://alpha/");
    int opened = 0;
    EXPECT_TRUE(RunFavorites([&](TfrmInstall& dialog) {
        // Runs the command a second time from inside the first. The open dialog must keep its
        // single row instead of being filled again or closed.
        Top().mmOkiniClick(); // the tray's item, while the dialog is up
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.clbUrlList->count(), 1);
        ++opened;
    }));
    EXPECT_EQ(opened, 1);
}

TEST_F(InstallDialog, TrayItemRunsTheFavouritesCommand) {
    Shortcut("Alpha.url", "http://alpha/");
    WhileInstallShown user(Install(), [&](TfrmInstall&) {});
    // Triggers the menu action itself, so its connection to the command is tested too.
    Top().mmOkini->trigger();
    EXPECT_EQ(user.shown, 1);
}

} // namespace
} // namespace pagebell::test
