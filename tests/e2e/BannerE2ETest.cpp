#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "e2e/InstallDialog.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

const QString kBannerTitle = QStringLiteral("Pagebell");
const QRect kScreen{0, 0, 1024, 768};

// The notification area's own window (trayer names its class so).
QRect PanelRect(DesktopSession& desktop) {
    for (const QString& id :
         desktop.Run("xdotool", {"search", "--onlyvisible", "--class", "trayer"})
             .split('\n', Qt::SkipEmptyParts)) {
        const QRect rect = desktop.WindowRect(id);
        if (rect.width() > 64) {
            return rect;
        }
    }
    return {};
}

std::string Describe(const QRect& rect) {
    return QString("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.left())
        .arg(rect.top())
        .toStdString();
}

// The columns of the banner's picture where its teal message has ink, on the message's line.
std::vector<bool> MessageInk(DesktopSession& desktop, const QString& banner) {
    const std::filesystem::path file = desktop.Root() / "banner-window.png";
    desktop.Run("import", {"-window", banner, QString::fromStdString(file.string())});
    const QImage picture(QString::fromStdString(file.string()));
    std::vector<bool> ink(static_cast<std::size_t>(std::max(0, picture.width())), false);
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 20; y < 54 && y < picture.height(); ++y) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.red() < 90 && pixel.green() > 90 && pixel.blue() > 90) {
                ink[static_cast<std::size_t>(x)] = true;
            }
        }
    }
    return ink;
}

// The banner has ended its glide against the panel, its arrow (the message's last character)
// right over against the icon, and wholly on the screen.
void ExpectPointsAtIcon(DesktopSession& desktop, const QString& banner, const QRect& end,
                        const QRect& icon) {
    EXPECT_TRUE(kScreen.contains(end)) << "off the screen: " << Describe(end);
    EXPECT_FALSE(end.intersects(PanelRect(desktop))) << "over the panel: " << Describe(end);
    SCOPED_TRACE("banner " + Describe(end) + ", icon " + Describe(icon));
    const int iconMiddle = icon.center().x() - end.left();
    EXPECT_GE(iconMiddle, 0) << "the icon lies left of the banner";
    EXPECT_LT(iconMiddle, end.width()) << "the icon lies right of the banner";
    const std::vector<bool> ink = MessageInk(desktop, banner);
    ASSERT_EQ(static_cast<int>(ink.size()), end.width()) << "no picture of the banner";
    const auto inkIn = [&](int from, int to) {
        for (int x = std::max(0, from); x < std::min(to, end.width()); ++x) {
            if (ink[static_cast<std::size_t>(x)]) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkIn(iconMiddle - 6, iconMiddle + 7)) << "no arrow over the icon";
    // The frame's teal at the banner's right edge is not the message's.
    EXPECT_FALSE(inkIn(iconMiddle + 16, end.width() - 6))
        << "the message goes on past the icon: its arrow is not at the icon";
}

// The banner's pixel at a point of its client area, as "r,g,b".
QString PixelAt(DesktopSession& desktop, const QString& banner, int x, int y) {
    const QString text =
        desktop.Run("import", {"-window", banner, "-crop", QString("1x1+%1+%2").arg(x).arg(y),
                               "-depth", "8", "txt:-"});
    return text.section('(', 1, 1).section(')', 0, 0).section(',', 0, 2);
}
// Painted: its ground shows beside the buttons' place.
bool Painted(DesktopSession& desktop, const QString& banner) {
    const QStringList rgb = PixelAt(desktop, banner, 100, 70).split(',');
    return rgb.size() == 3 && std::all_of(rgb.begin(), rgb.end(),
                                          [](const QString& part) { return part.toInt() >= 225; });
}
// A push button's frame is darker than the banner's ground, which is all there is at the
// buttons' place before they show.
bool ShowsButtons(DesktopSession& desktop, const QString& banner) {
    for (int x = 156; x < 168; x += 2) {
        const QString rgb = PixelAt(desktop, banner, x, 68);
        if (!rgb.isEmpty() && rgb.section(',', 0, 0).toInt() < 200) {
            return true;
        }
    }
    return false;
}

// Clicks at `at` in the window, again every few seconds, until `done` holds (30 s at most).
bool ClickUntil(DesktopSession& desktop, const QString& window, QPoint at,
                const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < giveUp) {
        desktop.Run("xdotool", {"mousemove", "--window", window, QString::number(at.x()),
                                QString::number(at.y()), "click", "1"});
        if (DesktopSession::WaitUntil(done, 3s)) {
            return true;
        }
    }
    return false;
}

// Lets the banner ask, answers 閉じる (the button) and waits until its glide has brought it to
// `arrived`.
QRect CloseAndWaitForTheGlide(DesktopSession& desktop, const QString& banner,
                              const std::function<bool(const QRect&)>& arrived) {
    QRect at;
    const bool asked =
        DesktopSession::WaitUntil([&] { return ShowsButtons(desktop, banner); }, 15s);
    if (!asked) {
        return {};
    }
    // A click that comes as the buttons show may be lost, the more so in a slow (sanitized)
    // build: click again until the glide starts.
    const QPoint asking = desktop.WindowRect(banner).topLeft();
    ClickUntil(desktop, banner, {349, 68},
               [&] { return desktop.WindowRect(banner).topLeft() != asking; });
    DesktopSession::WaitUntil(
        [&] {
            at = desktop.WindowRect(banner);
            return arrived(at);
        },
        20s);
    return at;
}

// A new user on a desktop whose panel (trayer) runs along the bottom of a 1024 x 768 screen,
// 32 pixels high, with a window manager that keeps that strip free of windows.
class Welcome : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
        desktop.Run("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                              "0, 0, 1024, 736"});
        // The program's clock runs at half speed, timers included, so that the thanks stand
        // long enough to be seen also in a slow (sanitized) build.
        desktop.UseFakeClock("+0 x0.5", true);
    }
    QPoint Position(const QString& window) {
        const QString text = desktop.Run("xdotool", {"getwindowgeometry", window});
        const QString at = text.section("Position: ", 1).section(' ', 0, 0);
        return {at.section(',', 0, 0).toInt(), at.section(',', 1, 1).toInt()};
    }

    bool Painted(const QString& banner) { return e2e::Painted(desktop, banner); }
    bool ShowsButtons(const QString& banner) { return e2e::ShowsButtons(desktop, banner); }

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

    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon";
    // The panel is the strip the work area leaves at the bottom: the banner ends on its top.
    const QRect end = CloseAndWaitForTheGlide(desktop, banner,
                                              [](const QRect& at) { return at.bottom() == 735; });
    ASSERT_EQ(end.bottom(), 735) << "the banner did not glide to the panel: " << Describe(end);
    ExpectPointsAtIcon(desktop, banner, end, desktop.WindowRect(icon));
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

// trayer as the only panel and no window manager, as scripts/run gives a user without a
// desktop: nobody keeps a work area, so the program finds the panel and the icon itself.
struct BareTray {
    const char* name;
    DesktopSession::TrayEdge edge;
    const char* picture;
};

class WithoutWindowManager : public testing::TestWithParam<BareTray> {};

TEST_P(WithoutWindowManager, BannerEndsBesideTheIconAndPointsAtIt) {
    const BareTray& tray = GetParam();
    DesktopSession desktop{DesktopSession::Panel::kNone};
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    ASSERT_TRUE(desktop.StartTray(tray.edge)) << desktop.Problem().toStdString();
    EXPECT_TRUE(desktop.Run("xprop", {"-root", "_NET_WORKAREA"}).contains("not found"));
    desktop.UseFakeClock("+0 x0.5", true);
    QProcess& program = desktop.StartProgram();
    const QString banner = desktop.WaitForProgramWindow(kBannerTitle, 15s);
    ASSERT_FALSE(banner.isEmpty()) << "no welcome banner";
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon";
    const QRect panel = PanelRect(desktop);
    ASSERT_FALSE(panel.isEmpty()) << "no panel to be seen";
    const bool top = tray.edge == DesktopSession::TrayEdge::kTop;
    // Against the panel: on its bottom edge for a top panel, on its top edge for a bottom one.
    const auto againstPanel = [&](const QRect& at) {
        return top ? at.top() == panel.bottom() + 1 : at.bottom() == panel.top() - 1;
    };
    const QRect end = CloseAndWaitForTheGlide(desktop, banner, againstPanel);
    desktop.Screenshot(tray.picture);
    ASSERT_TRUE(againstPanel(end))
        << "the banner " << Describe(end) << " did not glide to the panel " << Describe(panel);
    const QRect iconRect = desktop.WindowRect(icon);
    std::cout << "panel " << Describe(panel) << ", icon " << Describe(iconRect) << ", banner "
              << Describe(end) << "\n";
    EXPECT_TRUE(panel.contains(iconRect)) << "the icon is not in the panel";
    ExpectPointsAtIcon(desktop, banner, end, iconRect);
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return desktop.ProgramWindows().isEmpty(); }, 10s))
        << "the banner did not close";
    ASSERT_TRUE(Terminate(program));
}

INSTANTIATE_TEST_SUITE_P(
    Trayer, WithoutWindowManager,
    testing::Values(BareTray{"BottomRight", DesktopSession::TrayEdge::kBottom,
                             "banner-glide-bottom"},
                    BareTray{"TopRight", DesktopSession::TrayEdge::kTop, "banner-glide-top"}),
    [](const testing::TestParamInfo<BareTray>& row) { return row.param.name; });

// A window manager that frames the editor (openbox's title bar), as on any desktop: once the
// editor opens for the new entries' times, the banner that says what to do there stands clear
// of the editor's frame, its title bar and menu bar included.
TEST(BannerBesideTheEditor, LeavesTheEditorsTitleAndMenuBarsToBeSeen) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    ASSERT_TRUE(desktop.StartWindowManager()) << desktop.Problem().toStdString();
    const std::filesystem::path favourites = desktop.Root() / "home/Favorites";
    std::filesystem::create_directories(favourites);
    std::ofstream(favourites / "Alpha.url", std::ios::binary)
        << "[InternetShortcut]\r\nURL=https://alpha.example/\r\n";
    QProcess& program = desktop.StartProgram();
    const QString banner = desktop.WaitForProgramWindow(kBannerTitle, 15s);
    ASSERT_FALSE(banner.isEmpty()) << "no welcome banner";
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return ShowsButtons(desktop, banner); }, 15s));
    QString dialog;
    ClickUntil(desktop, banner, {197, 68}, [&] { // はい
        dialog = desktop.WaitForProgramWindow(QStringLiteral("Pagebellデータのインストール"), 0s);
        return !dialog.isEmpty();
    });
    ASSERT_FALSE(dialog.isEmpty()) << "the install dialog did not open";
    desktop.Run("xdotool", {"windowactivate", "--sync", dialog});
    TickInstallRow(desktop, dialog, 0);
    EXPECT_EQ(AddTickedAndOpenTheEditor(desktop, dialog, QStringLiteral("お気に入りの追加"),
                                        "banner-editor-opening"),
              "");
    // The editor is the program's one window of its size.
    QString editor;
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] {
            for (const QString& window : desktop.ProgramWindows()) {
                const QRect rect = desktop.WindowRect(window);
                if (rect.width() > 600 && rect.height() > 400) {
                    editor = window;
                    return true;
                }
            }
            return false;
        },
        10s))
        << "the editor did not open";
    // openbox tells the frame it put around the editor: left, right, top, bottom.
    const auto frameOf = [&] {
        const QRect client = desktop.WindowRect(editor);
        const QStringList extents =
            desktop.Run("xprop", {"-id", editor, "_NET_FRAME_EXTENTS"}).section('=', 1).split(',');
        if (extents.size() != 4) {
            return QRect();
        }
        return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                               extents[3].toInt());
    };
    QRect frame;
    QRect at;
    const bool clear = DesktopSession::WaitUntil(
        [&] {
            frame = frameOf();
            at = desktop.WindowRect(banner);
            return !frame.isEmpty() && !at.intersects(frame);
        },
        10s);
    desktop.Screenshot("banner-beside-editor");
    EXPECT_TRUE(clear) << "the banner " << Describe(at) << " covers the editor's frame "
                       << Describe(frame);
    EXPECT_GT(frame.top(), desktop.WindowRect(editor).top() - 60) << "no title bar to see";
    EXPECT_TRUE(kScreen.contains(at)) << "off the screen: " << Describe(at);
    std::cout << "editor frame " << Describe(frame) << ", banner " << Describe(at) << "\n";
    ASSERT_TRUE(Terminate(program));
}

} // namespace
} // namespace pagebell::e2e
