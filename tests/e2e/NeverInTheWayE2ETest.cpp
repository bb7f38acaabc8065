// The program as it meets a user who is busy elsewhere, under a real window manager: typing in
// its editor survives the minute tick, the URL list comes up without taking the keyboard from
// another program, and each showing of the list lies within the screen's free area.
#include "e2e/DesktopSession.h"
#include "e2e/EditorPicture.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <QRect>

#include <gtest/gtest.h>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

constexpr QRect kUrlField{272, 32, 321, 20};

class NeverInTheWay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
        ASSERT_TRUE(desktop.StartWindowManager()) << desktop.Problem().toStdString();
        desktop.SetEnv("QT_LOGGING_RULES", "pagebell.dispatcher.debug=true");
    }

    TUrl* Armed(TUrlList& list, const std::string& key, std::int32_t unit, double nextTime) {
        TUrl* url = list.AddKey(key);
        url->Url = "https://example.com/" + key;
        url->Kind = 1;
        url->IntervalType = unit;
        url->Interval = 1;
        url->SetActive(1);
        url->SetNextTime(nextTime);
        return url;
    }

    void Type(const QString& text) { desktop.Run("xdotool", {"type", "--delay", "30", text}); }
    qsizetype Ticks(QProcess& program) { return desktop.ProgramLog(program).count("tick:"); }

    // The work area the window manager gives out, without the panel's strut.
    QRect WorkArea() {
        const QStringList numbers = desktop.Run("xprop", {"-root", "_NET_WORKAREA"})
                                        .section('=', 1)
                                        .split(',', Qt::SkipEmptyParts);
        if (numbers.size() < 4) {
            return {};
        }
        return {numbers[0].trimmed().toInt(), numbers[1].trimmed().toInt(),
                numbers[2].trimmed().toInt(), numbers[3].trimmed().toInt()};
    }

    bool WaitUntilGrown(const QString& popup) {
        return DesktopSession::WaitUntil([&] { return desktop.WindowRect(popup).height() >= 270; },
                                         15s);
    }

    SystemClock clock;
    DesktopSession desktop;
    FakeBrowser browser{desktop};
};

struct TickCase {
    const char* name;
    bool pageDue;
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingAcrossTheTick : public NeverInTheWay, public testing::WithParamInterface<TickCase> {};

// The minute tick comes every six seconds here (the program's clock runs ten times as fast).
// Keys are typed into the editor's URL field one at a time from before a tick until after
// it: every one arrives, and the field keeps the focus.
TEST_P(TypingAcrossTheTick, EveryKeyTypedArrivesAndTheFieldKeepsTheFocus) {
    {
        TUrlList list(clock);
        Armed(list, "typed", 0, clock.Now() + 1);
        if (GetParam().pageDue) {
            Armed(list, "every minute", 2, clock.Now() - 1.0 / 1440);
        }
        list.SaveUrlFile(desktop.UrlDat());
    }
    ASSERT_TRUE(desktop.UseFakeClock("+0 x10", true));
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    ASSERT_TRUE(desktop.PressInTrayMenu("u"));
    const QString editor = desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 10s);
    ASSERT_FALSE(editor.isEmpty()) << "the editor did not open";
    desktop.Run("xdotool", {"windowactivate", "--sync", editor});
    desktop.Run("xdotool", {"key", "Down"}); // the first key: its URL in the field
    const QRect field = InEditorPicture(kUrlField, WindowGeometry(desktop, editor).size(), 1);
    desktop.Run("xdotool", {"mousemove", "--window", editor, QString::number(field.center().x()),
                            QString::number(field.center().y()), "click", "1"});
    desktop.Run("xdotool", {"key", "End"});

    const qsizetype ticksBefore = Ticks(program);
    QString typed;
    int afterTheTick = 0;
    // Bounded by real time: the keys' own delay runs on the fast clock too.
    const auto giveUp = std::chrono::steady_clock::now() + 40s;
    for (int key = 0; afterTheTick < 6 && std::chrono::steady_clock::now() < giveUp; ++key) {
        const QString letter(QChar(u'a' + key % 26));
        Type(letter);
        typed += letter;
        if (Ticks(program) > ticksBefore) {
            ++afterTheTick;
        }
    }
    ASSERT_GT(Ticks(program), ticksBefore) << "no tick came while the keys were typed";
    EXPECT_EQ(desktop.FocusedWindow(), editor) << "the editor lost the keyboard";
    desktop.Screenshot(QString("typing-across-the-tick-%1").arg(GetParam().name));

    desktop.Run("xdotool", {"key", "Return"}); // confirms: url.dat says what the field held
    std::string saved;
    const bool confirmed = DesktopSession::WaitUntil(
        [&] {
            TUrlList list(clock);
            try {
                list.LoadUrlFile(desktop.UrlDat());
            } catch (const StoreError&) {
                return false;
            }
            saved = list.GetUrl("typed") ? list.GetUrl("typed")->Url : "";
            return saved != "https://example.com/typed";
        },
        10s);
    ASSERT_TRUE(confirmed) << "Enter did not confirm the entry";
    EXPECT_EQ(saved, "https://example.com/typed" + typed.toStdString());
    if (GetParam().pageDue) {
        EXPECT_FALSE(browser.Calls().empty()) << "the due page did not open";
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TypingAcrossTheTick,
                         testing::Values(TickCase{"NothingDue", false}, TickCase{"PageDue", true}),
                         [](const testing::TestParamInfo<TickCase>& row) {
                             return std::string(row.param.name);
                         });

// The user types into another program when two pages fall due: the list comes up on top,
// and the other program keeps the keyboard and gets every key; no key opens a page.
TEST_F(NeverInTheWay, TheListComesUpWithoutTakingTheKeyboard) {
    {
        TUrlList list(clock);
        Armed(list, "mail", 0, clock.Now() - 0.1);
        Armed(list, "news", 0, clock.Now() - 0.1);
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& catcher = desktop.StartHelper(KEY_CATCHER, {});
    catcher.setProcessChannelMode(QProcess::SeparateChannels);
    QString said;
    const auto catcherSays = [&](const QString& text) {
        return DesktopSession::WaitUntil(
            [&] {
                catcher.waitForReadyRead(50);
                said += QString::fromUtf8(catcher.readAllStandardOutput());
                return said.contains(text);
            },
            15s);
    };
    const QString other = desktop.WaitForWindow("key catcher", 10s);
    ASSERT_FALSE(other.isEmpty()) << "the other program did not show its window";
    desktop.Run("xdotool", {"windowactivate", "--sync", other});
    ASSERT_TRUE(catcherSays("ready")) << "the other program did not get the keyboard";

    QProcess& program = desktop.StartProgram();
    QString typed;
    QString popup;
    int afterTheList = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 40s;
    for (int key = 0; afterTheList < 6 && std::chrono::steady_clock::now() < giveUp; ++key) {
        const QString letter = key % 2 == 0 ? QStringLiteral("m") : QStringLiteral("n");
        Type(letter);
        typed += letter;
        if (popup.isEmpty()) {
            const QStringList shown = desktop.VisibleWindows("URL");
            popup = shown.isEmpty() ? QString() : shown.first();
        } else {
            ++afterTheList;
        }
    }
    ASSERT_FALSE(popup.isEmpty()) << "the list did not come up";
    ASSERT_TRUE(WaitUntilGrown(popup));
    Type("m");
    typed += "m";
    desktop.Screenshot("list-up-while-typing-elsewhere");

    EXPECT_EQ(desktop.FocusedWindow(), other) << "the list took the keyboard";
    EXPECT_TRUE(catcherSays("text: " + typed + "\n")) << said.toStdString();
    EXPECT_TRUE(browser.Calls().empty()) << "a key opened a page";
    // On top: after the other program's window in the stacking order.
    const QString stacking = desktop.Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    const auto place = [&](const QString& window) {
        return stacking.indexOf(QStringLiteral("0x%1").arg(window.toULongLong(), 0, 16));
    };
    EXPECT_GT(place(popup), place(other)) << stacking.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// Closed and shown again from the tray menu, five times, the list lies within the work area
// each time, frame and all.
TEST_F(NeverInTheWay, TheListShownFromTheTrayMenuLiesWithinTheScreen) {
    {
        TUrlList list(clock);
        Armed(list, "first", 0, clock.Now() - 0.1);
        Armed(list, "second", 0, clock.Now() - 0.1);
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    QString popup = desktop.WaitForWindow("URL", 20s);
    ASSERT_FALSE(popup.isEmpty()) << "the list did not come up";
    const QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty()) << "the window manager gives no work area";
    for (int showing = 1; showing <= 5; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(WaitUntilGrown(popup));
        const QRect outer = desktop.WindowRect(popup, DesktopSession::Frame::kWith);
        EXPECT_TRUE(area.contains(outer))
            << "list at " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height() << " outside " << area.x() << "," << area.y() << " " << area.width()
            << "x" << area.height();
        if (showing == 5) {
            desktop.Screenshot("list-shown-again-from-the-tray-menu");
            break;
        }
        // 閉じる, at the foot of the window; clicked again should a busy machine lose the click.
        bool closed = false;
        for (int click = 0; click < 3 && !closed; ++click) {
            const int height = desktop.WindowRect(popup).height();
            desktop.Run("xdotool", {"mousemove", "--window", popup, "204",
                                    QString::number(height - 20), "click", "1"});
            closed = DesktopSession::WaitUntil(
                [&] { return desktop.VisibleWindows("URL").isEmpty(); }, 5s);
        }
        ASSERT_TRUE(closed) << "閉じる did not close the list";
        ASSERT_TRUE(desktop.OpenTrayMenu(icon));
        ASSERT_TRUE(desktop.PressInTrayMenu("v"));
        popup = desktop.WaitForWindow("URL", 10s);
        ASSERT_FALSE(popup.isEmpty()) << "the list did not come back";
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

} // namespace
} // namespace pagebell::e2e
