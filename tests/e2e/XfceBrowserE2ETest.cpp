// On Xfce the program opens pages in the browser chosen with xdg-settings, which keeps that
// choice in Xfce's preferred applications rather than in mimeapps.list.
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(XfceBrowser, TheOneXdgSettingsSetOpensTheDuePage) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    desktop.SetEnv("XDG_CURRENT_DESKTOP", "XFCE");
    // No preferred applications of the machine's own.
    desktop.SetEnv("XDG_CONFIG_DIRS",
                   QString::fromStdString((desktop.Root() / "etc/xdg").string()));
    // Both run the same recorder; the chosen one's Exec line tells its starts apart. GIO's
    // handler of https comes second, as the one that mimeapps.list names.
    const FakeBrowser chosen(desktop, "\"{}\" --chosen %u", "chosen-browser");
    const FakeBrowser handlerOfHttps(desktop);
    const QString opener =
        QString::fromStdString((desktop.ProgramFolder() / "pagebell-open").string());
    const auto programsBrowser = [&] {
        return desktop.Run(opener, {"--default-browser"}).toStdString();
    };
    const std::string entries = (desktop.Root() / "home/.local/share/applications/").string();
    ASSERT_EQ(programsBrowser(), entries + "fake-browser.desktop\n")
        << "before the choice the browser is GIO's handler of https";

    desktop.Run("xdg-settings", {"set", "default-web-browser", "chosen-browser.desktop"});
    ASSERT_EQ(desktop.Run("xdg-settings", {"get", "default-web-browser"}).toStdString(),
              "chosen-browser.desktop\n")
        << "xdg-settings (xdg-utils) did not take the choice";
    EXPECT_EQ(programsBrowser(), entries + "chosen-browser.desktop\n");

    WriteDueEntry(desktop.UrlDat(), "xfce", "https://example.com/xfce");
    desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !chosen.Calls().empty(); }, 20s))
        << "the due page did not open";
    EXPECT_THAT(chosen.Calls(), ElementsAre(ElementsAre("--chosen", "https://example.com/xfce")));
}

} // namespace
} // namespace pagebell::e2e
