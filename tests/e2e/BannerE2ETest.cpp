#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/Url.h"

#include <QPoint>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

const QString kBannerTitle = QStringLiteral("Pagebell");

// A new user on a desktop whose panel (trayer) runs along the bottom of a 1024 x 768 screen,
// 30 pixels high, with a window manager that keeps that strip free of windows.
class Welcome : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
        desktop.Run("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                              "0, 0, 1024, 738"});
    }

    QPoint Position(const QString& window) {
        const QString text = desktop.Run("xdotool", {"getwindowgeometry", window});
        const QString at = text.section("Position: ", 1).section(' ', 0, 0);
        return {at.section(',', 0, 0).toInt(), at.section(',', 1, 1).toInt()};
    }

    // True once the banner shows its buttons: a push button's frame is darker than the
    // banner's ground, which is all there is at the buttons' place before.
    bool ShowsButtons(const QString& banner) {
        const QString pixels = desktop.Run(
            "import", {"-window", banner, "-crop", "12x1+156+68", "-depth", "8", "txt:-"});
        for (const QString& line : pixels.split('\n', Qt::SkipEmptyParts)) {
            const QString rgb = line.section('(', 1, 1).section(')', 0, 0);
            if (!rgb.isEmpty() && rgb.section(',', 0, 0).toDouble() < 200) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path AutostartEntry() {
        return desktop.Root() / "home/.config/autostart/Pagebell.desktop";
    }

    DesktopSession desktop;
};

TEST_F(Welcome, FirstStartThanksAsksAndGlidesTowardThePanel) {
    QProcess& program = desktop.StartProgram();
    const QString banner = desktop.WaitForProgramWindow(kBannerTitle, 15s);
    ASSERT_FALSE(banner.isEmpty()) << "no welcome banner";
    EXPECT_TRUE(std::filesystem::exists(AutostartEntry()));
    EXPECT_EQ(Position(banner), QPoint(167, 341));
    EXPECT_FALSE(ShowsButtons(banner));
    desktop.Screenshot("banner-thanks");
    EXPECT_EQ(desktop.ProgramWindows().size(), 1) << "something besides the banner is shown";

    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return ShowsButtons(banner); }, 10s))
        << "the question did not follow the thanks";
    desktop.Screenshot("banner-question");

    desktop.Run("xdotool", {"mousemove", "--window", banner, "349", "68", "click", "1"}); // 閉じる
    // For a bottom panel the glide ends with the banner's right edge at the screen's and its
    // bottom edge on the panel, there it points at the icon for two seconds.
    ASSERT_TRUE(
        DesktopSession::WaitUntil([&] { return Position(banner) == QPoint(367, 654); }, 15s))
        << "the banner did not glide toward the panel";
    desktop.Screenshot("banner-glide-end");
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return desktop.ProgramWindows().isEmpty(); }, 10s))
        << "the banner did not close";
    ASSERT_TRUE(Terminate(program));
}

TEST_F(Welcome, NextStartShowsNoBannerAndStillOpensDueEntries) {
    FakeBrowser browser{desktop};
    SystemClock clock;
    {
        TUrlList list(clock);
        TUrl* due = list.AddKey("due");
        due->Url = "https://example.com/due";
        due->Kind = 0;
        due->Active = 1;
        due->NextTime = clock.Now() - 1.0 / 24;
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgram();
    // The dispatcher's first tick comes after the banner's, so a page opening proves both ran.
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s));
    EXPECT_TRUE(desktop.ProgramWindows().isEmpty()) << "a banner or a message is shown";
    EXPECT_FALSE(std::filesystem::exists(AutostartEntry()));
    ASSERT_TRUE(Terminate(program));
}

} // namespace
} // namespace pagebell::e2e
