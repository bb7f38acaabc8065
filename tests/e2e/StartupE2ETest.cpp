// GIO comes first: Qt's keyword macros would clash with its headers.
#include <gio/gdesktopappinfo.h>

#include "e2e/DesktopSession.h"
#include "fakes/EntryLine.h"
#include "fakes/DesktopFileValidator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class StartAtLogin : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    fs::path Shortcut() const { return desktop.Root() / "home/.config/autostart/Pagebell.desktop"; }

    // Opens the tray menu's "ｽﾀｰﾄｱｯﾌﾟ(&S)" and presses two item keys in it. A key whose item is
    // hidden does nothing and the next one is taken; a visible item closes the menu, and the
    // next key is lost.
    void PressInTrayStartupMenu(const char* first, const char* second) {
        WaitForMenusToClose();
        ASSERT_TRUE(desktop.OpenTrayMenu(icon)) << "the tray menu did not open";
        const qsizetype menus = desktop.ProgramWindows().size();
        desktop.Run("xdotool", {"key", "s"});
        ASSERT_TRUE(
            DesktopSession::WaitUntil([&] { return desktop.ProgramWindows().size() > menus; }, 5s))
            << "the Startup submenu did not open";
        desktop.Run("xdotool", {"key", first, second});
    }

    // The same in the editor's menu bar, opened with Alt+S.
    void PressInEditorStartupMenu(const char* first, const char* second) {
        WaitForMenusToClose();
        const qsizetype before = desktop.ProgramWindows().size();
        desktop.Run("xdotool", {"windowfocus", "--sync", editor});
        desktop.Run("xdotool", {"key", "alt+s"});
        ASSERT_TRUE(
            DesktopSession::WaitUntil([&] { return desktop.ProgramWindows().size() > before; }, 5s))
            << "the editor's Startup menu did not open";
        desktop.Run("xdotool", {"key", first, second});
    }

    // Until only the program's forms are shown: a menu that just closed may still be mapped.
    void WaitForMenusToClose() {
        const qsizetype forms = editor.isEmpty() ? 0 : 1;
        ASSERT_TRUE(
            DesktopSession::WaitUntil([&] { return desktop.ProgramWindows().size() == forms; }, 5s))
            << "a menu stayed open";
    }

    void AnswerBox(const QString& caption) {
        const QString box = desktop.WaitForProgramWindow(caption, 10s);
        ASSERT_FALSE(box.isEmpty()) << "no box " << caption.toStdString();
        desktop.Run("xdotool", {"windowfocus", "--sync", box});
        desktop.Run("xdotool", {"key", "Return"});
        ASSERT_TRUE(
            DesktopSession::WaitUntil([&] { return !desktop.ProgramWindows().contains(box); }, 5s));
    }

    // A user who has used the program before: a first run would register it on its own.
    QProcess& StartUsedProgram() {
        std::ofstream(desktop.UrlDat(), std::ios::binary) << std::string("\x32\0\0\0\0\0\0\0", 8);
        return desktop.StartProgram();
    }

    bool ShortcutAppears() {
        return DesktopSession::WaitUntil([&] { return fs::exists(Shortcut()); }, 10s);
    }
    bool ShortcutGoes() {
        return DesktopSession::WaitUntil([&] { return !fs::exists(Shortcut()); }, 10s);
    }

    DesktopSession desktop;
    QString icon;
    QString editor;
};

// The program the desktop's session would start from the entry, as GIO reads its Exec.
fs::path ExecutableOf(const fs::path& entry) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (!info) {
        return {};
    }
    const char* executable = g_app_info_get_executable(G_APP_INFO(info));
    fs::path program = executable ? executable : "";
    g_object_unref(info);
    return program;
}

TEST_F(StartAtLogin, TrayCreatesAndDeletesTheShortcutAndBothMenusFollow) {
    QProcess& program = StartUsedProgram();
    icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    EXPECT_FALSE(fs::exists(Shortcut().parent_path())) << "the autostart folder is made on demand";

    // "作成(&R)" writes the entry; it is valid and starts this very program.
    PressInTrayStartupMenu("r", "shift"); // the Shift goes nowhere: "r" closed the menu
    ASSERT_TRUE(ShortcutAppears());
    test::ExpectValidDesktopEntry(Shortcut());
    const fs::path started = ExecutableOf(Shortcut());
    ASSERT_FALSE(started.empty());
    EXPECT_TRUE(started.is_absolute()) << started;
    EXPECT_TRUE(fs::equivalent(started, "/proc/" + std::to_string(program.processId()) + "/exe"))
        << started;
    // A session passes over the entry once this program is removed, and shows it with the
    // program's installed icon.
    EXPECT_EQ(test::EntryLine(Shortcut(), "TryExec"), started.string());
    EXPECT_EQ(test::EntryLine(Shortcut(), "Icon"), "org.pagebell.Pagebell");

    // Both menus now offer only the delete item: "r" finds nothing, so "d" deletes. The
    // editor's delete is answered with its message and the tray's create brings the file back.
    WaitForMenusToClose();
    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    desktop.Run("xdotool", {"key", "u"}); // URLの追加(&U)
    editor = desktop.WaitForProgramWindow("Pagebell", 10s);
    ASSERT_FALSE(editor.isEmpty()) << "the editor did not open";
    PressInEditorStartupMenu("r", "d");
    AnswerBox("スタートアップの削除");
    ASSERT_TRUE(ShortcutGoes());

    PressInTrayStartupMenu("d", "r"); // only "作成(&R)" is there
    ASSERT_TRUE(ShortcutAppears());
    PressInTrayStartupMenu("r", "d"); // only "削除(&D)" is there
    ASSERT_TRUE(ShortcutGoes());

    // And the editor's menu switched back too: "d" finds nothing, "r" registers.
    PressInEditorStartupMenu("d", "r");
    AnswerBox("スタートアップの登録");
    EXPECT_TRUE(fs::exists(Shortcut()));
    desktop.Screenshot("startup-registered");
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The shortcut removed by hand while the program runs: each menu, as it opens, offers to create
// it again (a hidden item's key does nothing), never a delete that would fail.
TEST_F(StartAtLogin, AShortcutRemovedByHandIsOfferedForCreatingAgain) {
    QProcess& program = StartUsedProgram();
    icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    desktop.Run("xdotool", {"key", "u"}); // URLの追加(&U)
    editor = desktop.WaitForProgramWindow("Pagebell", 10s);
    ASSERT_FALSE(editor.isEmpty()) << "the editor did not open";
    PressInTrayStartupMenu("r", "shift"); // not Escape, which would minimise the editor
    ASSERT_TRUE(ShortcutAppears());

    fs::remove(Shortcut());
    PressInTrayStartupMenu("d", "r");
    ASSERT_TRUE(ShortcutAppears()) << "the tray menu still offered its delete item";

    fs::remove(Shortcut());
    PressInEditorStartupMenu("d", "r");
    AnswerBox("スタートアップの登録");
    EXPECT_TRUE(fs::exists(Shortcut())) << "the editor's menu still offered its delete item";
    EXPECT_EQ(program.state(), QProcess::Running);
}

} // namespace
} // namespace pagebell::e2e
