// The program on a Wayland desktop: weston without XWayland, a StatusNotifierItem panel on
// the session bus. Qt runs it as a native Wayland client; windows cannot place themselves
// there, and the compositor chooses where they go. Which windows are on the screen is read
// from the program's own protocol trace (WAYLAND_DEBUG): a toplevel whose surface entered the
// output is shown.
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const QString kEditor = QStringLiteral("Pagebell");
const QString kPopup = QStringLiteral("URLリスト");
const QString kInstall = QStringLiteral("Pagebellデータのインストール");

// The titles of the program's toplevel windows that are on the compositor's output, from a
// client-side protocol trace; a title comes once for each such window.
QStringList ShownToplevels(const QString& trace) {
    static const QRegularExpression getXdgSurface(
        QStringLiteral(R"(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), )"
                       R"(wl_surface@(\d+)\))"));
    static const QRegularExpression getToplevel(
        QStringLiteral(R"(-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\))"));
    static const QRegularExpression setTitle(
        QStringLiteral(R"re(-> xdg_toplevel@(\d+)\.set_title\("(.*)"\))re"));
    static const QRegularExpression toplevelGone(
        QStringLiteral(R"(-> xdg_toplevel@(\d+)\.destroy\(\))"));
    static const QRegularExpression entered(
        QStringLiteral(R"(\] +wl_surface@(\d+)\.enter\(wl_output@\d+\))"));
    static const QRegularExpression left(
        QStringLiteral(R"((\] +wl_surface@(\d+)\.leave\()|(-> wl_surface@(\d+)\.destroy\(\)))"));

    std::map<int, int> surfaceOfXdg;
    std::map<int, int> xdgOfToplevel;
    std::map<int, QString> titles;
    std::set<int> onOutput;
    for (const QString& line : trace.split('\n')) {
        if (const auto m = getXdgSurface.match(line); m.hasMatch()) {
            surfaceOfXdg[m.captured(1).toInt()] = m.captured(2).toInt();
        } else if (const auto t = getToplevel.match(line); t.hasMatch()) {
            xdgOfToplevel[t.captured(2).toInt()] = t.captured(1).toInt();
        } else if (const auto n = setTitle.match(line); n.hasMatch()) {
            titles[n.captured(1).toInt()] = n.captured(2);
        } else if (const auto g = toplevelGone.match(line); g.hasMatch()) {
            xdgOfToplevel.erase(g.captured(1).toInt());
            titles.erase(g.captured(1).toInt());
        } else if (const auto e = entered.match(line); e.hasMatch()) {
            onOutput.insert(e.captured(1).toInt());
        } else if (const auto l = left.match(line); l.hasMatch()) {
            onOutput.erase((l.captured(2).isEmpty() ? l.captured(4) : l.captured(2)).toInt());
        }
    }
    QStringList shown;
    for (const auto& [toplevel, xdg] : xdgOfToplevel) {
        const auto surface = surfaceOfXdg.find(xdg);
        if (surface != surfaceOfXdg.end() && onOutput.count(surface->second)) {
            shown << titles[toplevel];
        }
    }
    return shown;
}

// The greatest height the toplevel titled `title` allowed itself last (0: none), from the
// same trace: the URL list grows into view step by step and then fixes its height.
int MaximumHeight(const QString& trace, const QString& title) {
    static const QRegularExpression setTitle(
        QStringLiteral(R"re(-> xdg_toplevel@(\d+)\.set_title\("(.*)"\))re"));
    static const QRegularExpression setMaximum(
        QStringLiteral(R"(-> xdg_toplevel@(\d+)\.set_max_size\(\d+, (\d+)\))"));
    std::map<int, QString> titles;
    int height = 0;
    for (const QString& line : trace.split('\n')) {
        if (const auto n = setTitle.match(line); n.hasMatch()) {
            titles[n.captured(1).toInt()] = n.captured(2);
        } else if (const auto m = setMaximum.match(line); m.hasMatch()) {
            if (titles[m.captured(1).toInt()] == title) {
                height = m.captured(2).toInt();
            }
        }
    }
    return height;
}

// The id of the item labelled `label` in a com.canonical.dbusmenu layout as gdbus prints it;
// -1 when there is none.
int MenuItemId(const QString& layout, const QString& label) {
    static const QRegularExpression item(QStringLiteral(R"(\((\d+), \{([^{}]*)\})"));
    for (auto it = item.globalMatch(layout); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(2).contains("'label': <'" + label + "'>")) {
            return match.captured(1).toInt();
        }
    }
    return -1;
}

void SaveEntries(const fs::path& urlDat, int dueCount) {
    SystemClock clock;
    TUrlList list(clock);
    for (int i = 0; i < dueCount; ++i) {
        TUrl* due = list.AddKey("due " + std::to_string(i + 1));
        due->Url = "https://example.com/due" + std::to_string(i + 1);
        due->Kind = 0;
        due->SetActive(1);
        due->SetNextTime(clock.Now() - 1.0 / 24);
    }
    list.SaveUrlFile(urlDat);
}

// A Wayland desktop with a StatusNotifierItem panel and a default browser that writes down
// what it was asked to open.
class WaylandDesktop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
        ASSERT_TRUE(desktop.StartWayland()) << desktop.Problem().toStdString();
        ASSERT_TRUE(desktop.StartSessionBus()) << desktop.Problem().toStdString();
        panel = &desktop.StartHelper(STAND_IN_PANEL, {});
        ASSERT_TRUE(PanelSaid("ready")) << "the stand-in panel did not start";
        desktop.SetEnv("WAYLAND_DEBUG", "client");
    }

    bool PanelSaid(const QString& text) {
        return DesktopSession::WaitUntil(
            [&] {
                panel->waitForReadyRead(100);
                said += QString::fromUtf8(panel->readAll());
                return said.contains(text);
            },
            20s);
    }

    // Starts the program and waits until its item is on the panel.
    void StartProgram() {
        program = &desktop.StartProgram();
        ASSERT_TRUE(PanelSaid("registered "))
            << "the program registered no item\n"
            << desktop.ProgramLog(*program).right(3000).toStdString();
        item = said.section("registered ", 1).section('\n', 0, 0).split(' ');
        ASSERT_EQ(item.size(), 2);
        EXPECT_TRUE(desktop.WaitForLog(*program, "wl_display@1.get_registry", 10s))
            << "the program is no Wayland client";
    }

    QString Call(const QString& path, const QStringList& method) {
        return desktop.Run("gdbus",
                           QStringList{"call", "--session", "--dest", item[0], "--object-path",
                                       path, "--method", method.first(), "--"} +
                               method.mid(1));
    }

    // Chooses an item of the tray menu through the menu the program exports to the panel.
    void ChooseInTrayMenu(const QString& label) {
        const QString menu = Call(item[1], {"org.freedesktop.DBus.Properties.Get",
                                            "org.kde.StatusNotifierItem", "Menu"})
                                 .section('\'', 1, 1);
        ASSERT_FALSE(menu.isEmpty());
        const int id = MenuItemId(
            Call(menu, {"com.canonical.dbusmenu.GetLayout", "0", "-1", "@as []"}), label);
        ASSERT_GE(id, 0) << "no menu item " << label.toStdString();
        Call(menu, {"com.canonical.dbusmenu.Event", QString::number(id), "clicked", "<0>", "0"});
    }

    QStringList Shown() { return ShownToplevels(desktop.ProgramLog(*program)); }
    bool WaitShown(const QString& title, qsizetype count = 1) {
        return DesktopSession::WaitUntil([&] { return Shown().count(title) >= count; }, 20s);
    }

    DesktopSession desktop{DesktopSession::Panel::kNone};
    QProcess* panel = nullptr;
    QProcess* program = nullptr;
    QString said;
    QStringList item;
};

TEST_F(WaylandDesktop, FirstStartShowsTheBannerAndTheItemOpensTheEditor) {
    StartProgram();
    ASSERT_TRUE(WaitShown(kEditor)) << "no banner; shown: " << Shown().join(", ").toStdString();
    // The compositor finds the menu entry, and so the icon, by the window's app id.
    EXPECT_TRUE(desktop.ProgramLog(*program).contains(
        QStringLiteral(R"(set_app_id("org.pagebell.Pagebell"))")));
    EXPECT_TRUE(fs::exists(desktop.Root() / "home/.config/autostart/Pagebell.desktop"))
        << "the first start did not register start at login";
    desktop.WaylandScreenshot("wayland-banner");

    Call(item[1], {"org.kde.StatusNotifierItem.Activate", "0", "0"});
    ASSERT_TRUE(WaitShown(kEditor, 2))
        << "the editor did not open beside the banner; shown: " << Shown().join(", ").toStdString();
    desktop.WaylandScreenshot("wayland-editor");

    ChooseInTrayMenu(QStringLiteral("終了(_E)"));
    ASSERT_TRUE(WaitForExit(*program, 20s)) << "the program did not end from its menu";
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(fs::exists(desktop.UrlDat())) << "url.dat was not saved";
}

TEST_F(WaylandDesktop, DueEntriesWaitInThePopupAndTheInstallDialogOpens) {
    FakeBrowser browser{desktop};
    SaveEntries(desktop.UrlDat(), 2);
    StartProgram();
    ASSERT_TRUE(WaitShown(kPopup)) << "no URL list; shown: " << Shown().join(", ").toStdString();
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return MaximumHeight(desktop.ProgramLog(*program), kPopup) > 100; }, 20s))
        << "the URL list did not grow into view";
    desktop.WaylandScreenshot("wayland-popup");
    EXPECT_TRUE(browser.Calls().empty()) << "entries that fell due together were opened";

    ChooseInTrayMenu(QStringLiteral("お気に入りの追加(_F)"));
    ASSERT_TRUE(WaitShown(kInstall))
        << "no install dialog; shown: " << Shown().join(", ").toStdString();
    desktop.WaylandScreenshot("wayland-install");
    ASSERT_TRUE(Terminate(*program));
    EXPECT_EQ(program->exitCode(), 0);
}

TEST_F(WaylandDesktop, ADueEntryOpensInTheBrowser) {
    FakeBrowser browser{desktop};
    SaveEntries(desktop.UrlDat(), 1);
    StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the due entry did not open";
    EXPECT_THAT(browser.Calls().front(), testing::ElementsAre("https://example.com/due1"));
    EXPECT_TRUE(Shown().isEmpty()) << "a window is shown: " << Shown().join(", ").toStdString();
    ASSERT_TRUE(Terminate(*program));
}

// The same compositor with XWayland: the program is an X11 client there and uses the X11
// notification area (trayer, itself on XWayland), as on any X11 desktop; the X11 suites cover
// the rest of that path.
TEST(XWaylandDesktop, IconInTheX11TrayADuePageAndTheEditorOnASecondStart) {
    DesktopSession desktop{DesktopSession::Panel::kNone};
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    ASSERT_TRUE(desktop.StartXWayland()) << desktop.Problem().toStdString();
    ASSERT_TRUE(desktop.StartTray()) << desktop.Problem().toStdString();
    FakeBrowser browser{desktop};
    SaveEntries(desktop.UrlDat(), 1);
    QProcess& program = desktop.StartProgram();
    EXPECT_FALSE(desktop.WaitForTrayIcon(30s).isEmpty()) << "no icon in the tray";
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the due entry did not open";

    QProcess& second = desktop.StartProgram();
    ASSERT_TRUE(WaitForExit(second, 15s));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(desktop.WaitForProgramWindow(kEditor, 15s).isEmpty())
        << "the running copy did not open its editor";
    desktop.WaylandScreenshot("xwayland-editor");
    ASSERT_TRUE(Terminate(program));
}

} // namespace
} // namespace pagebell::e2e
