/*
 * Drives the import of browser favourites from the tray menu to the saved url.dat, once on the
 * session's default desktop and once in English. The fixture writes an empty url.dat and three
 * shortcut files, which must be there before the program starts. Each test opens the install
 * dialog, ticks rows by position, lets the helpers of InstallDialog.h add them, then ends the
 * program and loads url.dat into a list of its own to see what was kept.
 */
#include "e2e/DesktopSession.h"
#include "e2e/InstallDialog.h"
#include "store/Clock.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// A returning user (url.dat exists, so no welcome) with a few browser favourites.
class FavoritesImport : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest pass over the test body, so no test runs on a
        // desktop that did not come up.
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
        TUrlList(clock).SaveUrlFile(desktop.UrlDat());
        Shortcut("Alpha.url", "https://alpha.example/");
        // Commas in both the name and the address make this the entry that needs quoting in the
        // install file. It is also row 1 of the dialog, between Alpha (row 0) and Gamma (row 2).
        Shortcut("Work/Beta, two.url", "https://beta.example/?a=1,2");
        Shortcut("Work/Gamma.url", "https://gamma.example/");
    }

    void Shortcut(const std::string& relative, const std::string& url) {
        const std::filesystem::path path = desktop.Root() / "home/Favorites" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "[InternetShortcut]\r\nURL=" << url << "\r\n";
    }

    void TickRow(const QString& dialog, int row) { TickInstallRow(desktop, dialog, row); }

    SystemClock clock;
    DesktopSession desktop;
};

TEST_F(FavoritesImport, TickedFavouritesFromTheTrayEndUpInUrlDat) {
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    ASSERT_TRUE(desktop.PressInTrayMenu("f")); // お気に入りの追加(&F)

    const QString dialog =
        desktop.WaitForProgramWindow(QStringLiteral("Pagebellデータのインストール"), 10s);
    ASSERT_FALSE(dialog.isEmpty()) << "the install dialog did not open";
    const std::filesystem::path installFile =
        desktop.ProgramFolder() / "お気に入りのインストール.sch";
    ASSERT_TRUE(std::filesystem::exists(installFile));
    std::ifstream in(installFile, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    // The file lists all three favourites, since nothing has been ticked yet. Only fields that
    // hold a comma are quoted, such as "Beta, two"; the plain names and addresses stand bare.
    EXPECT_EQ(written, "Alpha,https://alpha.example/,-1,\" \",0,\" \"\r\n"
                       "\"Beta, two\",\"https://beta.example/?a=1,2\",-1,\" \",0,\" \"\r\n"
                       "Gamma,https://gamma.example/,-1,\" \",0,\" \"\r\n");

    desktop.Run("xdotool", {"windowactivate", "--sync", dialog});
    TickRow(dialog, 1);
    TickRow(dialog, 2);
    desktop.Screenshot("install-dialog");
    // The helper returns an empty string on success and otherwise the step that did not happen, so
    // comparing with "" puts that step into the failure message.
    EXPECT_EQ(AddTickedAndOpenTheEditor(desktop, dialog, QStringLiteral("お気に入りの追加"),
                                        "install-editor"),
              "");
    // Ended before url.dat is loaded, so that the test reads what the program left behind and not
    // a file still in use.
    ASSERT_TRUE(Terminate(program));

    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    std::vector<std::string> keys;
    for (int i = 0; i < saved.Count(); ++i) {
        keys.push_back(saved.KeyAt(i));
        // Imported entries have no times yet, so they must arrive switched off.
        EXPECT_EQ(saved.UrlAt(i)->Active(), 0) << saved.KeyAt(i);
    }
    EXPECT_THAT(keys, ElementsAre("Beta, two", "Gamma"));
    // EXPECT_THAT lets the test go on after a mismatch; this stops it before UrlAt(0) is used on a
    // list that may be empty.
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.UrlAt(0)->Url, "https://beta.example/?a=1,2");
}

// The same steps on an English desktop: the menu's key, the dialog and the word after it.
TEST_F(FavoritesImport, OnAnEnglishDesktopTheSameStepsSpeakEnglish) {
    desktop.SetEnv("LANG", "en_US.UTF-8");
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    ASSERT_TRUE(desktop.PressInTrayMenu("f")); // Add &favourites

    const QString dialog =
        desktop.WaitForProgramWindow(QStringLiteral("Install Pagebell data"), 10s);
    ASSERT_FALSE(dialog.isEmpty()) << "the install dialog did not open";
    desktop.Run("xdotool", {"windowactivate", "--sync", dialog});
    // Alpha in row 0 stays unticked, so a single saved "Beta, two" shows that the tick decides and
    // not the order.
    TickRow(dialog, 1);
    desktop.Screenshot("install-dialog-en");
    EXPECT_EQ(AddTickedAndOpenTheEditor(desktop, dialog, QStringLiteral("Add favourites"),
                                        "install-editor-en"),
              "");
    ASSERT_TRUE(Terminate(program));
    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.KeyAt(0), "Beta, two");
}

} // namespace
} // namespace pagebell::e2e
