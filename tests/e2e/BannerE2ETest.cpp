#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"

#include <QPoint>
#include <QStringList>

#include <algorithm>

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
        // The program's clock runs at half speed, timers included, so that the thanks stand
        // long enough to be seen also in a slow (sanitized) build.
        desktop.UseFakeClock("+0 x0.5", true);
    }
    QPoint Position(const QString& window) {
        const QString text = desktop.Run("xdotool", {"getwindowgeometry", window});
        const QString at = text.section("Position: ", 1).section(' ', 0, 0);
        return {at.section(',', 0, 0).toInt(), at.section(',', 1, 1).toInt()};
    }

    // The banner's pixel at a point of its client area, as "r,g,b".
    QString PixelAt(const QString& banner, int x, int y) {
        const QString text =
            desktop.Run("import", {"-window", banner, "-crop", QString("1x1+%1+%2").arg(x).arg(y),
                                   "-depth", "8", "txt:-"});
        return text.section('(', 1, 1).section(')', 0, 0).section(',', 0, 2);
    }
    // Painted: its ground shows beside the buttons' place.
    bool Painted(const QString& banner) {
        const QStringList rgb = PixelAt(banner, 100, 70).split(',');
        return rgb.size() == 3 && std::all_of(rgb.begin(), rgb.end(), [](const QString& part) {
                   return part.toInt() >= 225;
               });
    }
    // A push button's frame is darker than the banner's ground, which is all there is at the
    // buttons' place before they show.
    bool ShowsButtons(const QString& banner) {
        for (int x = 156; x < 168; x += 2) {
            const QString rgb = PixelAt(banner, x, 68);
            if (!rgb.isEmpty() && rgb.section(',', 0, 0).toInt() < 200) {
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
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return Painted(banner); }, 10s));
    EXPECT_FALSE(ShowsButtons(banner)) << "the question came without the thanks";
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
    WriteDueEntry(desktop.UrlDat(), "due", "https://example.com/due");
    QProcess& program = desktop.StartProgram();
    // The dispatcher's first tick comes after the banner's, so a page opening proves both ran.
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s));
    EXPECT_TRUE(desktop.ProgramWindows().isEmpty()) << "a banner or a message is shown";
    EXPECT_FALSE(std::filesystem::exists(AutostartEntry()));
    ASSERT_TRUE(Terminate(program));
}

} // namespace
} // namespace pagebell::e2e
