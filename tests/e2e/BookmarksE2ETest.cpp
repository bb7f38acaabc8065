#include "e2e/DesktopSession.h"
#include "e2e/InstallDialog.h"
#include "platform/BrowserFixtures.h"
#include "store/Clock.h"
#include "store/InstallFile.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using Node = test::ChromiumNode;
using testing::ElementsAre;

// A returning user with a shortcut in ~/Favorites, a Firefox profile and a Chromium profile.
class BookmarksImport : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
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

    void TickRow(const QString& dialog, int row) { TickInstallRow(desktop, dialog, row); }

    SystemClock clock;
    DesktopSession desktop;
};

TEST_F(BookmarksImport, BrowserBookmarksAreOfferedAfterTheFavoritesAndTickedOnesKept) {
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    ASSERT_TRUE(desktop.PressInTrayMenu("f")); // お気に入りの追加(&F)

    const QString dialog =
        desktop.WaitForProgramWindow(QStringLiteral("Pagebellデータのインストール"), 10s);
    ASSERT_FALSE(dialog.isEmpty()) << "the install dialog did not open";
    std::ifstream in(desktop.ProgramFolder() / "お気に入りのインストール.sch", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> keys;
    for (const std::string& line : SplitInstallLines(written)) {
        keys.push_back(line.substr(0, line.find(",h")));
    }
    EXPECT_THAT(keys, ElementsAre("Shortcut", "\"Firefox reading\"", "\"Firefox toolbar\"",
                                  "\"Chromium bar\"", "\"Chromium deep\"", "untitled.example"));

    desktop.Run("xdotool", {"windowactivate", "--sync", dialog});
    TickRow(dialog, 2); // Firefox toolbar
    TickRow(dialog, 4); // Chromium deep
    desktop.Screenshot("install-bookmarks");
    ClickAt(desktop, dialog, 424 + 44, 400 + 12); // データの追加

    const QString told = desktop.WaitForProgramWindow(QStringLiteral("お気に入りの追加"), 10s);
    ASSERT_FALSE(told.isEmpty()) << "no word about giving the entries their times";
    desktop.PressReturnIn(told);
    EXPECT_FALSE(desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 10s).isEmpty())
        << "the editor did not open";
    desktop.Screenshot("install-bookmarks-editor");
    ASSERT_TRUE(Terminate(program));

    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.KeyAt(0), "Firefox toolbar");
    EXPECT_EQ(saved.UrlAt(0)->Url, "https://toolbar.example/");
    EXPECT_EQ(saved.KeyAt(1), "Chromium deep");
    EXPECT_EQ(saved.UrlAt(1)->Url, "https://deep.example/");
}

} // namespace
} // namespace pagebell::e2e
