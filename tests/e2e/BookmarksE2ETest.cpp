/*
 * Runs the real program on a test desktop and checks which browser bookmarks its install dialog
 * offers and which ticked ones end up in the saved list. The fixture lays out the home folder
 * before the program starts, and a test may add to it before calling StartFavorites, which opens
 * the dialog from the tray menu. The offer is read from the install file in the program's folder
 * rather than from the screen, so the tests read it once the dialog is up. What was kept is read
 * from the URL file after the program has ended.
 */
#include "e2e/DesktopSession.h"
#include "e2e/InstallDialog.h"
#include "platform/BrowserFixtures.h"
#include "store/Clock.h"
#include "store/InstallFile.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using Node = test::ChromiumNode;
using testing::ElementsAre;

const QString kInstallTitle = QStringLiteral("Pagebellデータのインストール");
const QString kNoticeTitle = QStringLiteral("お気に入りの追加");
// The expected order is the favourites folder, then Firefox with its menu before its toolbar, then
// Chromium. "Shortcut again" is absent because its address is already offered as Shortcut, and the
// bookmark without a title goes by its host, untitled.example. Keys with a space stand in quotes,
// as in the install file.
const std::vector<std::string> kAllOffered = {
    "Shortcut",         "\"Firefox reading\"", "\"Firefox toolbar\"",
    "\"Chromium bar\"", "\"Chromium deep\"",   "untitled.example"};

// A returning user with a shortcut in ~/Favorites, a Firefox profile and a Chromium profile.
class BookmarksImport : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
        // Saving an empty list leaves a URL file in place before the first start, which is what
        // makes this a returning user.
        TUrlList(clock).SaveUrlFile(desktop.UrlDat());
        const std::filesystem::path home = desktop.Root() / "home";
        test::WriteText(home / "Favorites/Shortcut.url",
                        "[InternetShortcut]\r\nURL=https://shortcut.example/\r\n");

        const std::filesystem::path firefox = home / ".mozilla/firefox";
        test::WriteProfilesIni(firefox, {"x1y2z3.default-release"});
        test::PlacesTree tree;
        tree.toolbar = {test::PlacesItem::Bookmark("Firefox toolbar", "https://toolbar.example/")};
        tree.menu = {test::PlacesItem::Folder(
            "Reading", {test::PlacesItem::Bookmark("Firefox reading", "https://reading.example/"),
                        test::PlacesItem::Separator()})};
        // The tag points at an address the menu already holds, and kAllOffered lists that bookmark
        // only once.
        tree.tags = {{"tagged", {"https://reading.example/"}}};
        test::WritePlaces(firefox / "x1y2z3.default-release/places.sqlite", tree);

        test::WriteChromiumBookmarks(
            home / ".config/chromium/Default/Bookmarks",
            {Node::Url("Chromium bar", "https://bar.example/"),
             Node::Folder("Work", {Node::Folder("Deep", {Node::Url("Chromium deep",
                                                                   "https://deep.example/")})})},
            {Node::Url("", "https://untitled.example/page"),
             Node::Url("Shortcut again", "https://shortcut.example/")},
            {});
    }

    std::filesystem::path Home() const { return desktop.Root() / "home"; }

    void TickRow(const QString& dialog, int row) { TickInstallRow(desktop, dialog, row); }

    // The user starts the program and picks the favourites command from the tray menu.
    QProcess& StartFavorites() {
        QProcess& program = desktop.StartProgram();
        const QString icon = desktop.WaitForTrayIcon();
        // These checks are non-fatal because a fatal one needs a void function and this one
        // returns the process. The test's own wait for a window then stops it.
        EXPECT_FALSE(icon.isEmpty()) << "no tray icon appeared";
        EXPECT_TRUE(!icon.isEmpty() && desktop.OpenTrayMenu(icon));
        EXPECT_TRUE(desktop.PressInTrayMenu("f")); // お気に入りの追加(&F)
        return program;
    }

    // The key names of what the install dialog offers, in its order.
    std::vector<std::string> OfferedKeys() {
        std::ifstream in(desktop.ProgramFolder() / "お気に入りのインストール.sch",
                         std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::string> keys;
        for (const std::string& line : SplitInstallLines(written)) {
            // Cuts at the first ",h", where the address begins: a line starting "Firefox
            // reading",https keeps its key with the quotes. A fixture title containing ",h" would
            // be cut short.
            keys.push_back(line.substr(0, line.find(",h")));
        }
        return keys;
    }

    SystemClock clock;
    DesktopSession desktop;
};

TEST_F(BookmarksImport, BrowserBookmarksAreOfferedAfterTheFavoritesAndTickedOnesKept) {
    QProcess& program = StartFavorites();
    const QString dialog = desktop.WaitForProgramWindow(kInstallTitle, 10s);
    ASSERT_FALSE(dialog.isEmpty()) << "the install dialog did not open";
    EXPECT_EQ(OfferedKeys(), kAllOffered);

    desktop.Run("xdotool", {"windowactivate", "--sync", dialog});
    // Rows count from 0 in the order of kAllOffered.
    TickRow(dialog, 2); // Firefox toolbar
    TickRow(dialog, 4); // Chromium deep
    desktop.Screenshot("install-bookmarks");
    EXPECT_EQ(AddTickedAndOpenTheEditor(desktop, dialog, kNoticeTitle, "install-bookmarks-editor"),
              "");
    ASSERT_TRUE(Terminate(program));

    // Read only after the program has ended, so that it cannot write the file during the check.
    // The saved keys carry no quotes, unlike those in the install file.
    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.KeyAt(0), "Firefox toolbar");
    EXPECT_EQ(saved.UrlAt(0)->Url, "https://toolbar.example/");
    EXPECT_EQ(saved.KeyAt(1), "Chromium deep");
    EXPECT_EQ(saved.UrlAt(1)->Url, "https://deep.example/");
}

// A fresh Firefox makes a second profile that is never used: it has no places.sqlite.
TEST_F(BookmarksImport, AFirefoxProfileNeverUsedBringsNoNotice) {
    const std::filesystem::path firefox = Home() / ".mozilla/firefox";
    // Replaces the profile list written by SetUp, so the used profile has to be named again.
    test::WriteProfilesIni(firefox, {"x1y2z3.default-release", "q9w8e7.default"});
    std::filesystem::create_directories(firefox / "q9w8e7.default");

    QProcess& program = StartFavorites();
    const QString dialog = desktop.WaitForProgramWindow(kInstallTitle, 10s);
    desktop.Screenshot("bookmarks-unused-profile");
    // No further wait is needed, as the wait for the dialog has already given a notice time to
    // appear. This stands before the fatal check so that a notice is reported even if the dialog
    // never opened.
    EXPECT_TRUE(desktop.WaitForProgramWindow(kNoticeTitle, 0s).isEmpty())
        << "a notice came up about the unused profile";
    ASSERT_FALSE(dialog.isEmpty()) << "the install dialog did not open";
    EXPECT_EQ(desktop.ProgramWindows().size(), 1) << "something besides the dialog is shown";
    EXPECT_EQ(OfferedKeys(), kAllOffered);
    EXPECT_TRUE(Terminate(program));
}

// A FIFO where a Chromium profile keeps its bookmarks: nothing ever writes to it.
TEST_F(BookmarksImport, AFifoNamedBookmarksDoesNotHoldUpTheOtherBrowsers) {
    const std::filesystem::path fifo = Home() / ".config/chromium/Profile 1/Bookmarks";
    std::filesystem::create_directories(fifo.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    QProcess& program = StartFavorites();
    const QString notice = desktop.WaitForProgramWindow(kNoticeTitle, 10s);
    desktop.Screenshot("bookmarks-fifo-notice");
    if (notice.isEmpty()) {
        // Let a program stuck on the FIFO go, so that it can be ended.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // With O_NONBLOCK the open fails at once if nobody is reading the FIFO. If it succeeds, a
        // reader blocked in its own open is released, and the close gives it end of file.
        if (writer >= 0) {
            ::close(writer);
        }
    }
    ASSERT_FALSE(notice.isEmpty()) << "no word about the profile that cannot be read";
    desktop.PressReturnIn(notice);
    ASSERT_FALSE(desktop.WaitForProgramWindow(kInstallTitle, 10s).isEmpty())
        << "the install dialog did not open";
    // The unreadable profile adds nothing and takes nothing away, so the offer matches that of the
    // plain fixture.
    EXPECT_EQ(OfferedKeys(), kAllOffered);
    EXPECT_TRUE(Terminate(program));
}

} // namespace
} // namespace pagebell::e2e
