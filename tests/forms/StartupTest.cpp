#include "controls/SCMake.h"
#include "fakes/DesktopFileValidator.h"
#include "fakes/EntryLine.h"
#include "forms/Kanban.h"
#include "forms/MainFixture.h"

#include <QAction>
#include <QMenu>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

const QString kRegistCaption = QStringLiteral("スタートアップの登録");
const QString kDeleteCaption = QStringLiteral("スタートアップの削除");
// The name under which the program's icon is installed, as its menu entry names it.
constexpr const char* kInstalledIcon = "org.pagebell.Pagebell";

// The editor and the tray menu with their Startup items, on a temporary Startup folder.
class StartupTest : public EditorFixture {
protected:
    fs::path StartupFolder() const { return paths.StartupFolder(); }
    fs::path Shortcut() const { return StartupFolder() / "Pagebell.desktop"; }

    // The event loop's first turn, in which the program sets its Startup items.
    void RunFirstLoopTurn() { QCoreApplication::processEvents(); }

    // The visible Startup items, the editor's first, then the tray's.
    QStringList VisibleItems() {
        QStringList visible;
        for (const QMenu* menu : {Editor().S1, Top().S1}) {
            for (const QAction* item : menu->actions()) {
                if (item->isVisible()) {
                    visible << item->text();
                }
            }
        }
        return visible;
    }

    static QStringList CreateItems() { return {"登録(&R)", "作成(&R)"}; }
    static QStringList DeleteItems() { return {"解除(&D)", "削除(&D)"}; }

    void ExpectShortcutToThisProgram() {
        ASSERT_TRUE(fs::is_regular_file(Shortcut()));
        ExpectValidDesktopEntry(Shortcut());
        TSCMake read;
        ASSERT_EQ(read.AnalizeLink(Shortcut().string()), 0);
        EXPECT_EQ(read.SCDir, StartupFolder().string());
        EXPECT_EQ(read.SCName, "Pagebell");
        EXPECT_EQ(read.LinkPath, paths.ExecutablePath().string());
        EXPECT_EQ(read.WorkDir, "");
        EXPECT_EQ(read.Argument, "");
        EXPECT_EQ(read.IconPath, kInstalledIcon);
        EXPECT_EQ(read.IconNo, 0);
        EXPECT_EQ(test::EntryLine(Shortcut(), "TryExec"), paths.ExecutablePath().string())
            << "a session skips the entry once this program is removed";
        EXPECT_EQ(read.GetSCKey(), 0);
        EXPECT_EQ(read.ShowCommand(), 5);
    }

    // Opens the menu, as a user does, and closes it again.
    void OpenEditorMenu() {
        Editor().S1->popup(QPoint());
        Editor().S1->hide();
    }

    void ExpectOneBox(const QString& caption, MessageIcon icon, const QString& text) {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].caption, caption);
        EXPECT_EQ(dialogs.shown[0].icon, icon);
        EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(dialogs.shown[0].text, text);
    }
};

TEST_F(StartupTest, ItemsAreSetOnceTheEventLoopRunsAndFollowTheFile) {
    EXPECT_EQ(VisibleItems(), (QStringList{"登録(&R)", "解除(&D)", "作成(&R)", "削除(&D)"}))
        << "before the first refresh every item is as the menus were built";
    RunFirstLoopTurn();
    EXPECT_EQ(VisibleItems(), CreateItems());

    WriteFile(Shortcut(), "[Desktop Entry]\n");
    EXPECT_EQ(VisibleItems(), CreateItems()) << "the menus change only when refreshed";
    Editor().UpdateStartupMenu();
    EXPECT_EQ(VisibleItems(), DeleteItems());

    fs::remove(Shortcut());
    Editor().UpdateStartupMenu();
    EXPECT_EQ(VisibleItems(), CreateItems());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartupTest, AShortcutLeftFromAnEarlierRunShowsTheDeleteItemsAtStart) {
    Stop();
    WriteFile(Shortcut(), "[Desktop Entry]\n");
    Start();
    RunFirstLoopTurn();
    EXPECT_EQ(VisibleItems(), DeleteItems());
}

// An editor that makes its menu after the program looked at the Startup folder shows what was
// seen then, like the tray's menu.
TEST_F(StartupTest, AnEditorMadeLaterShowsTheItemsOfTheLastLook) {
    Stop();
    WriteFile(Shortcut(), "[Desktop Entry]\n");
    Start(Controls::WhenFirstNeeded);
    RunFirstLoopTurn();
    EXPECT_EQ(app->Context().frmMain->S1, nullptr);
    fs::remove(Shortcut()); // not looked at again until the next refresh
    Top().OpenEditor();
    EXPECT_EQ(VisibleItems(), DeleteItems());
}

TEST_F(StartupTest, EditorRegistersIntoAStartupFolderItCreatesAndSaysSo) {
    RunFirstLoopTurn();
    fs::remove_all(StartupFolder());
    Editor().mmRegist->trigger();
    ExpectShortcutToThisProgram();
    ExpectOneBox(kRegistCaption, MessageIcon::Information, "スタートアップに登録しました。");
    EXPECT_EQ(VisibleItems(), DeleteItems());
}

TEST_F(StartupTest, EditorRegistrationOverwritesAnOldShortcut) {
    RunFirstLoopTurn();
    WriteFile(Shortcut(), "[Desktop Entry]\nType=Application\nName=old\nExec=/old/pagebell\n");
    Editor().mmRegistClick();
    ExpectShortcutToThisProgram();
    ExpectOneBox(kRegistCaption, MessageIcon::Information, "スタートアップに登録しました。");
}

TEST_F(StartupTest, EditorDeletesTheShortcutAndSaysSo) {
    RunFirstLoopTurn();
    Editor().mmRegistClick();
    dialogs.shown.clear();
    Editor().mmSDel->trigger();
    EXPECT_FALSE(fs::exists(Shortcut()));
    EXPECT_TRUE(fs::is_directory(StartupFolder()));
    ExpectOneBox(kDeleteCaption, MessageIcon::Information, "スタートアップから削除しました。");
    EXPECT_EQ(VisibleItems(), CreateItems());
}

TEST_F(StartupTest, TrayCommandsRegisterAndDeleteWithoutAMessage) {
    RunFirstLoopTurn();
    Top().mmRegist->trigger();
    ExpectShortcutToThisProgram();
    EXPECT_EQ(VisibleItems(), DeleteItems());

    Top().mmSDel->trigger();
    EXPECT_FALSE(fs::exists(Shortcut()));
    EXPECT_EQ(VisibleItems(), CreateItems());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Either menu's delete item, after the user removed the shortcut by hand: the failure is
// told once, naming the file, never as a success, and the menus switch to the create items.
TEST_F(StartupTest, ShortcutDeletedByHandIsReportedAndTheMenusSwitch) {
    RunFirstLoopTurn();
    const struct {
        const char* menu;
        QAction* TfrmMain::*editorItem;
        QAction* TfrmTop::*trayItem;
    } cases[] = {{"editor", &TfrmMain::mmSDel, nullptr}, {"tray", nullptr, &TfrmTop::mmSDel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        Top().mmRegistClick();
        fs::remove(Shortcut());
        EXPECT_EQ(VisibleItems(), DeleteItems()) << "until the next refresh";
        dialogs.shown.clear();

        (c.editorItem ? Editor().*c.editorItem : Top().*c.trayItem)->trigger();
        ExpectOneBox(kDeleteCaption, MessageIcon::Error,
                     QStringLiteral("スタートアップから削除できませんでした。\n\n"
                                    "ファイル「%1」: 見つかりません。すでに削除されています。")
                         .arg(QString::fromStdString(Shortcut().string())));
        EXPECT_EQ(VisibleItems(), CreateItems());
    }
}

// Opening either menu looks at the Startup folder again, so that a shortcut removed or made
// by hand while the program runs is offered for what can be done with it.
TEST_F(StartupTest, OpeningEitherMenuLooksAtTheStartupFolderAgain) {
    RunFirstLoopTurn();
    const struct {
        const char* menu;
        std::function<void()> open;
    } menus[] = {{"editor", [&] { OpenEditorMenu(); }}, {"tray", [&] { tray.RightClick(); }}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        Top().mmRegistClick();
        fs::remove(Shortcut());
        ASSERT_EQ(VisibleItems(), DeleteItems()) << "not looked at since";
        m.open();
        EXPECT_EQ(VisibleItems(), CreateItems());

        WriteFile(Shortcut(), "[Desktop Entry]\n");
        m.open();
        EXPECT_EQ(VisibleItems(), DeleteItems());
        fs::remove(Shortcut());
        m.open();
    }
    EXPECT_TRUE(dialogs.shown.empty());

    // What the opened editor menu offers works: its create item registers again.
    Top().mmRegistClick();
    fs::remove(Shortcut());
    OpenEditorMenu();
    ASSERT_TRUE(Editor().mmRegist->isVisible());
    Editor().mmRegist->trigger();
    ExpectShortcutToThisProgram();
    ExpectOneBox(kRegistCaption, MessageIcon::Information, "スタートアップに登録しました。");
}

// A Startup folder that cannot take the shortcut: the reason reaches the user with the
// file's name, nothing claims success, and the create items stay.
TEST_F(StartupTest, StartupFolderThatCannotBeWrittenIsReported) {
    RunFirstLoopTurn();
    const struct {
        const char* what;
        std::function<void()> block;
        std::function<fs::path()> named;
        bool needsPermissions;
    } cases[] = {
        {"a file where the folder should be",
         [&] {
             fs::remove_all(StartupFolder());
             WriteFile(StartupFolder(), "not a folder");
         },
         [&] { return StartupFolder(); }, false},
        {"a folder in place of the shortcut",
         [&] { fs::create_directories(Shortcut() / "inside"); }, [&] { return Shortcut(); }, false},
        {"a read-only folder",
         [&] { fs::permissions(StartupFolder(), fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { return Shortcut(); }, true},
    };
    for (const auto& c : cases) {
        for (const bool fromEditor : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fromEditor ? ", editor" : ", tray"));
            if (c.needsPermissions && ::geteuid() == 0) {
                continue; // permissions do not stop the superuser
            }
            fs::remove_all(StartupFolder());
            fs::create_directories(StartupFolder());
            c.block();
            dialogs.shown.clear();

            (fromEditor ? Editor().mmRegist : Top().mmRegist)->trigger();
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].caption, kRegistCaption);
            EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
            EXPECT_TRUE(dialogs.shown[0].text.startsWith("スタートアップに登録できませんでした。"))
                << dialogs.shown[0].text.toStdString();
            EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromStdString(c.named().string())))
                << dialogs.shown[0].text.toStdString();
            EXPECT_FALSE(fs::is_regular_file(Shortcut()));
            fs::permissions(StartupFolder(), fs::perms::owner_all, fs::perm_options::add);
        }
    }
    fs::remove_all(StartupFolder());
    Editor().UpdateStartupMenu();
    EXPECT_EQ(VisibleItems(), CreateItems());
}

TEST_F(StartupTest, DeletionThatFailsLeavesTheDeleteItems) {
    RunFirstLoopTurn();
    fs::create_directories(Shortcut() / "inside");
    Editor().UpdateStartupMenu();
    Editor().mmSDelClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, kDeleteCaption);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromStdString(Shortcut().string())));
    EXPECT_TRUE(fs::is_directory(Shortcut() / "inside")) << "a folder is never removed";
    EXPECT_EQ(VisibleItems(), DeleteItems());
}

// A first run (no url.dat yet) puts the program into the Startup folder without asking. A
// shortcut already there that starts another program which still exists, such as another
// copy of this one, is the user's and stays as it is; any other is made to start this copy.
class FirstRunStartup : public StartupTest {
protected:
    fs::path OtherCopy() const { return folder.Path() / "other copy" / "pagebell"; }

    void MakeProgram(const fs::path& file, fs::perms permissions) {
        fs::create_directories(file.parent_path());
        WriteFile(file, "#!/bin/sh\n");
        fs::permissions(file, permissions);
    }

    // The program starts for the first time, with `entry` in the Startup folder, and the
    // banner's tick comes.
    void FirstRunWith(const std::string& entry) {
        Stop();
        fs::remove(UrlDat());
        fs::remove_all(StartupFolder());
        fs::create_directories(StartupFolder());
        WriteFile(Shortcut(), entry);
        Start();
        RunFirstLoopTurn();
        ASSERT_TRUE(Top().IsFirstRun());
        dialogs.shown.clear();
        app->Context().frmKanban->Timer1Timer();
    }

    static std::string EntryStarting(const std::string& exec) {
        return "[Desktop Entry]\nType=Application\nName=Pagebell\nExec=" + exec +
               "\nX-Custom=kept\n";
    }
};

TEST_F(FirstRunStartup, ShortcutToAnotherProgramStillThereIsLeftAlone) {
    const fs::path readOnly = folder.Path() / "read only" / "pagebell";
    const struct {
        const char* what;
        std::string exec;
    } cases[] = {
        {"another copy", "\"" + OtherCopy().string() + "\" --quiet"},
        {"another copy the owner may not write", "\"" + readOnly.string() + "\""},
        {"a program found on the PATH", "sh -c true"},
    };
    MakeProgram(OtherCopy(), fs::perms::owner_all);
    MakeProgram(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string entry = EntryStarting(c.exec);
        FirstRunWith(entry);
        EXPECT_EQ(ReadFile(Shortcut()), entry) << "the shortcut is not touched";
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(VisibleItems(), DeleteItems());
    }
}

TEST_F(FirstRunStartup, ShortcutThatCannotStartAnotherProgramIsMadeToStartThisCopy) {
    const fs::path notExecutable = folder.Path() / "notes" / "pagebell";
    MakeProgram(notExecutable, fs::perms::owner_read | fs::perms::owner_write);
    MakeProgram(paths.ExecutablePath(), fs::perms::owner_all);
    const fs::path linkToThisCopy = folder.Path() / "link" / "pagebell";
    fs::create_directories(linkToThisCopy.parent_path());
    fs::create_symlink(paths.ExecutablePath(), linkToThisCopy);
    const struct {
        const char* what;
        std::string entry;
    } cases[] = {
        {"a program that was removed", EntryStarting("/removed/copy/pagebell")},
        {"a name on no folder of the PATH", EntryStarting("pagebell-removed-copy")},
        {"a file that is no program", EntryStarting(notExecutable.string())},
        {"a folder", EntryStarting(folder.Path().string())},
        {"this copy, written before", EntryStarting(paths.ExecutablePath().string())},
        {"this copy through a link", EntryStarting(linkToThisCopy.string())},
        {"no program", EntryStarting("")},
        {"no desktop entry", "not a desktop entry\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirstRunWith(c.entry);
        ExpectShortcutToThisProgram();
        EXPECT_EQ(test::EntryLine(Shortcut(), "X-Custom"), "(missing)");
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(VisibleItems(), DeleteItems());
    }
}

} // namespace
} // namespace pagebell::test
