/*
 * Runs the built program in a desktop session of its own and checks it from outside: through its
 * tray item and exported menu on D-Bus, its windows, its log, its exit code, url.dat and the pages
 * handed to a browser. A test saves url.dat, sets the locale or clock, and has its panel and
 * browser in place before it starts the program. PanelItem needs a fixed order: PanelStarted, then
 * the program, then Registered, which learns the addresses its other calls use. Where the clock is
 * sped up, limits given to WaitUntil are still real time, so program minutes must be divided by
 * the factor.
 */
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::Pair;

// Takes the bytes as they are, NUL included, so that two readings can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A returning user's url.dat with one entry that waits for its time.
void SaveOneEntry(const std::filesystem::path& path) {
    SystemClock clock;
    TUrlList list(clock);
    TUrl* url = list.AddKey("news");
    url->Url = "https://example.com/news";
    url->Kind = 0;
    // Times count in days, so this is thirty days ahead and the entry cannot fall due while a test
    // runs.
    url->SiteiTime = clock.Now() + 30;
    list.SaveUrlFile(path);
}

// The menu items of a com.canonical.dbusmenu layout as gdbus prints it: label -> visible.
std::map<QString, bool> MenuItems(const QString& layout) {
    // Works on the printed text: each "(id, {properties})" group is one item, and a group without
    // a label, such as the root or a separator, is passed over. For example (3, {'label':
    // <'_Quit'>}) gives "_Quit" -> true. Two items with the same label would share one entry, the
    // later one winning. Text with no items gives an empty map, which the slow browser test takes
    // as no answer.
    std::map<QString, bool> items;
    static const QRegularExpression item(QStringLiteral(R"(\(\d+, \{([^{}]*)\})"));
    static const QRegularExpression label(QStringLiteral(R"('label': <'([^']*)'>)"));
    for (auto it = item.globalMatch(layout); it.hasNext();) {
        const QString properties = it.next().captured(1);
        const QRegularExpressionMatch named = label.match(properties);
        if (named.hasMatch()) {
            // Only an explicit false hides an item: dbusmenu leaves out properties that have their
            // default value, and visible defaults to true.
            items[named.captured(1)] = !properties.contains(QStringLiteral("'visible': <false>"));
        }
    }
    return items;
}

// The program's item as a StatusNotifierItem panel sees it, on the stand-in panel.
class PanelItem {
public:
    // Starts the helper at once, so a test that needs a session bus must have started it before
    // this. Both the session and the helper process are kept by reference, and the session has to
    // outlive this object.
    explicit PanelItem(DesktopSession& desktop)
        : desktop_(desktop), panel_(desktop.StartHelper(STAND_IN_PANEL, {})) {}

    // Wait for this before starting the program, so that there is a panel for its item to register
    // with.
    bool PanelStarted() { return SaidLine("ready"); }
    // After the program has started: its item, and the path of its exported menu.
    bool Registered() {
        if (!SaidLine("registered ")) {
            return false;
        }
        // The helper's line carries the item's bus name and object path: "registered :1.7
        // /StatusNotifierItem" becomes {":1.7", "/StatusNotifierItem"}. Call uses the first as its
        // destination; the second is the path of the item itself.
        item_ = said_.section("registered ", 1).section('\n', 0, 0).split(' ');
        if (item_.size() != 2) {
            return false;
        }
        // gdbus prints the property as (<objectpath '/MenuBar'>,), and the text between the first
        // two quotes is the path. A reply without quotes leaves it empty, and Registered then
        // returns false.
        menuPath_ = Call(item_[1], {"org.freedesktop.DBus.Properties.Get",
                                    "org.kde.StatusNotifierItem", "Menu"})
                        .section('\'', 1, 1);
        return !menuPath_.isEmpty();
    }
    // gdbus call: the method, then "--" so that arguments such as -1 are not read as options.
    QString Call(const QString& path, const QStringList& method) {
        // The list's first element is the method and the rest are its arguments, so it must not be
        // empty. The destination is item_[0], which exists only once Registered has got as far as
        // splitting the helper's line.
        return desktop_.Run("gdbus",
                            QStringList{"call", "--session", "--dest", item_[0], "--object-path",
                                        path, "--method", method.first(), "--"} +
                                method.mid(1));
    }
    // The menu as the panel shows it: told it is about to show, then asked for its items.
    std::map<QString, bool> OpenedMenu() {
        // Item 0 is the root. The call comes before GetLayout because it gives the program its
        // chance to bring the items up to date; the event page test relies on that when info.pb
        // appears later.
        Call(menuPath_, {"com.canonical.dbusmenu.AboutToShow", "0"});
        // From the root, to any depth (-1), with an empty name list standing for all properties,
        // so that label and visible are both in the reply.
        return MenuItems(
            Call(menuPath_, {"com.canonical.dbusmenu.GetLayout", "0", "-1", "@as []"}));
    }
    // The Startup items are set a moment after start: the menu once `label` is there.
    std::map<QString, bool> MenuWith(const QString& label) {
        std::map<QString, bool> menu;
        // The result of the wait is not looked at: on a timeout the last menu read is returned,
        // and the caller's own check then fails showing the items that were there.
        DesktopSession::WaitUntil(
            [&] {
                menu = OpenedMenu();
                return menu.count(label) > 0;
            },
            10s);
        return menu;
    }
    void Activate() { Call(item_[1], {"org.kde.StatusNotifierItem.Activate", "0", "0"}); }

private:
    // Output is gathered in said_ over all calls, so a "registered" line that arrives together
    // with "ready" is still found by the later call. The text may stand anywhere in what was said,
    // not just at the start of a line.
    bool SaidLine(const QString& start) {
        return DesktopSession::WaitUntil(
            [&] {
                // Waiting here lets QProcess take in the helper's output, as no event loop runs in
                // the test. It also paces the polling at up to a tenth of a second.
                panel_.waitForReadyRead(100);
                said_ += QString::fromUtf8(panel_.readAll());
                return said_.contains(start);
            },
            15s);
    }

    DesktopSession& desktop_;
    QProcess& panel_;
    QString said_;
    // Bus name and object path of the program's item, in that order; empty until Registered has
    // run.
    QStringList item_;
    QString menuPath_;
};

TEST(StatusNotifierPanel, ActivatingTheItemOpensTheEditorAndTheMenuIsExported) {
    DesktopSession desktop(DesktopSession::Panel::kNone);
    ASSERT_TRUE(desktop.Ready() && desktop.StartSessionBus()) << desktop.Problem().toStdString();
    PanelItem panel(desktop);
    ASSERT_TRUE(panel.PanelStarted()) << "the stand-in panel did not start";
    SaveOneEntry(desktop.UrlDat());

    desktop.StartProgram();
    ASSERT_TRUE(panel.Registered()) << "the program registered no item with a menu";
    const auto openedMenu = [&] { return panel.OpenedMenu(); };
    // The Startup items are set a moment after start.
    std::map<QString, bool> menu;
    DesktopSession::WaitUntil(
        [&] {
            menu = openedMenu();
            // count comes first because operator[] would add a missing label with the value false,
            // and an item not yet exported would pass for a hidden one.
            return menu.count(QStringLiteral("削除(_D)")) && !menu[QStringLiteral("削除(_D)")];
        },
        10s);
    // Contains with a false value asks for an item that is exported but hidden; a label missing
    // from the menu fails it too.
    EXPECT_THAT(menu, Contains(Pair(QStringLiteral("URLリストの表示(_V)"), false)));
    // No information file beside url.dat: no event page to offer.
    EXPECT_THAT(menu, testing::Not(Contains(Pair(QStringLiteral("イベント情報(_I)"), true))));
    EXPECT_THAT(menu, Contains(Pair(QStringLiteral("ｽﾀｰﾄｱｯﾌﾟ(_S)"), true)));
    EXPECT_THAT(menu, Contains(Pair(QStringLiteral("作成(_R)"), true)));
    EXPECT_THAT(menu, Contains(Pair(QStringLiteral("削除(_D)"), false)));
    EXPECT_THAT(menu, Contains(Pair(QStringLiteral("お気に入りの追加(_F)"), true)));
    EXPECT_THAT(menu, Contains(Pair(QStringLiteral("URLの追加(_U)"), true)));
    EXPECT_THAT(menu, Contains(Pair(QStringLiteral("終了(_E)"), true)));

    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the menu is next asked for. The program is not restarted: it has to notice the file
    // by itself.
    std::ofstream(desktop.ProgramFolder() / "info.pb", std::ios::binary)
        << "event,https://example.com/event\r\n";
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] {
            menu = openedMenu();
            return menu.count(QStringLiteral("イベント情報(_I)")) &&
                   menu[QStringLiteral("イベント情報(_I)")];
        },
        10s))
        << "the event page is not offered although info.pb is there";

    panel.Activate(); // a left click
    EXPECT_FALSE(desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 10s).isEmpty())
        << "activating the item did not open the editor";
    desktop.Screenshot("sni-activate-editor");
}

// The exported menu in the desktop's language, as the locale's variables give it: Japanese for
// a Japanese desktop, English for any other, the plain C locale included.
TEST(StatusNotifierPanel, TheExportedMenuSpeaksTheDesktopsLanguage) {
    const QStringList japanese = {
        "URLリストの表示(_V)",  "イベント情報(_I)", "ｽﾀｰﾄｱｯﾌﾟ(_S)", "作成(_R)", "削除(_D)",
        "お気に入りの追加(_F)", "URLの追加(_U)",    "終了(_E)"};
    const QStringList english = {"Open _list", "_Event info",     "_Start at login", "_Create",
                                 "_Remove",    "Add _favourites", "Add _URL",        "_Quit"};
    // In the last case LC_ALL overrules LANG, so the labels must be Japanese although LANG names
    // English.
    const struct {
        std::map<QString, QString> locale;
        QStringList labels;
    } cases[] = {
        {{{"LANG", "en_US.UTF-8"}}, english},
        {{{"LANG", "ja_JP.UTF-8"}}, japanese},
        {{{"LANG", "C"}}, english},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, japanese},
    };
    for (const auto& [locale, labels] : cases) {
        // Names the case in any failure message, for example "LANG=en_US.UTF-8 LC_ALL=ja_JP.UTF-8
        // ".
        QString settings;
        for (const auto& [name, value] : locale) {
            settings += name + '=' + value + ' ';
        }
        SCOPED_TRACE(settings.toStdString());
        // A new session for each case, as the locale has to be in the environment before the
        // program starts. A failed ASSERT ends the whole test, so the cases after it do not run.
        DesktopSession desktop(DesktopSession::Panel::kNone);
        ASSERT_TRUE(desktop.Ready() && desktop.StartSessionBus())
            << desktop.Problem().toStdString();
        for (const auto& [name, value] : locale) {
            desktop.SetEnv(name, value);
        }
        PanelItem panel(desktop);
        ASSERT_TRUE(panel.PanelStarted()) << "the stand-in panel did not start";
        desktop.StartProgram();
        ASSERT_TRUE(panel.Registered()) << "the program registered no item with a menu";
        QStringList shown;
        // Both label lists end with the quit item, and its presence in the expected language is
        // what the wait looks for. Hidden items are collected too, since the language matters here
        // and not the visibility.
        for (const auto& [label, visible] : panel.MenuWith(labels.last())) {
            shown << label;
        }
        // Unordered because the map sorts by label and has lost the order of the menu.
        EXPECT_THAT(shown, testing::UnorderedElementsAreArray(labels));
    }
}

// With an information file beside url.dat, the tray menu's イベント情報 opens the page it names.
TEST(EventPage, TheTrayItemOpensThePageTheInformationFileNames) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    FakeBrowser browser{desktop};
    SaveOneEntry(desktop.UrlDat());
    // Written before the start, unlike in the panel test, where the file appears while the program
    // is running.
    std::ofstream(desktop.ProgramFolder() / "info.pb", std::ios::binary)
        << "event,https://example.com/event\r\n";
    desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty());

    ASSERT_TRUE(desktop.OpenTrayMenu(icon)) << "the tray menu did not open";
    desktop.Screenshot("tray-menu-event-page");
    ASSERT_TRUE(desktop.PressInTrayMenu("i")) << "no item answered to I";
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 15s))
        << "the event page did not open";
    // The page's address is the last argument of the browser's command line.
    EXPECT_EQ(browser.Calls().front().back(), "https://example.com/event");
}

// A session with a url.dat whose one entry is not due, so that no page opening mixes with what the
// second start does.
class SecondStart : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            // A fatal failure in SetUp keeps the test body from running, so the tests need not
            // check the session again.
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
        SaveOneEntry(desktop.UrlDat());
    }
    DesktopSession desktop;
};

TEST_F(SecondStart, HandsOverToTheRunningCopyWhichOpensItsEditor) {
    QProcess& first = desktop.StartProgram();
    // The icon shows that the first copy is up; without this wait the two starts could race for
    // which one is the running copy.
    ASSERT_FALSE(desktop.WaitForTrayIcon().isEmpty());
    // With no window open beforehand, the editor found below can only be the answer to the second
    // start.
    ASSERT_TRUE(desktop.ProgramWindows().isEmpty());

    QElapsedTimer took;
    took.start();
    QProcess& second = desktop.StartProgram();
    ASSERT_TRUE(WaitForExit(second, 10s));
    std::printf("the second start ended after %lld ms\n", static_cast<long long>(took.elapsed()));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 10s).isEmpty())
        << "the running copy did not open its editor";
    desktop.Screenshot("second-start-editor");
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SecondStart, RunningCopyThatDoesNotAnswerIsReportedAndUrlDatKept) {
    const std::string before = ReadFile(desktop.UrlDat());
    QProcess& first = desktop.StartProgram();
    ASSERT_FALSE(desktop.WaitForTrayIcon().isEmpty());
    // A pid of 0 would make kill signal the test's own process group. Once stopped, the first copy
    // still exists but can answer nothing.
    ASSERT_GT(first.processId(), 0);
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);

    QProcess& second = desktop.StartProgram();
    // The box has to come from the second copy, as the stopped one cannot open a window. The first
    // copy is resumed before the assertions, so that a failure does not leave it stopped.
    const QString box = desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 15s);
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    ASSERT_FALSE(box.isEmpty()) << "the second start said nothing";
    desktop.Screenshot("second-start-no-answer");
    // The second copy is expected to end only after its message is closed.
    desktop.PressReturnIn(box);
    ASSERT_TRUE(WaitForExit(second, 10s));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_THAT(second.readAllStandardError().toStdString(), testing::HasSubstr("does not answer"));
    // Covers both copies: neither the one that was stopped nor the one that gave up may have
    // changed the file.
    EXPECT_EQ(ReadFile(desktop.UrlDat()), before);
}

// No panel at all, on a clock that runs twenty times as fast (its timers too), so that ten
// minutes pass in half a minute.
TEST(NoNotificationArea, DueEntriesStillOpenAndTheIconComesWithATray) {
    DesktopSession desktop(DesktopSession::Panel::kNone);
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    FakeBrowser browser{desktop};
    {
        SystemClock clock;
        TUrlList list(clock);
        TUrl* url = list.AddKey("every five minutes");
        url->Url = "https://example.com/five";
        url->Kind = 1;
        url->IntervalType = 2;
        url->Interval = 5;
        url->SetActive(1);
        // Due at five minutes and, with the interval of five, again at ten: 15 and 30 real seconds
        // at twenty times the speed.
        url->SetNextTime(clock.Now() + 5 * kOneMinute);
        list.SaveUrlFile(desktop.UrlDat());
    }
    ASSERT_TRUE(desktop.UseFakeClock("+0 x20", true)) << "libfaketime is not installed";
    QProcess& program = desktop.StartProgram();

    // The wait for a panel is a minute: three seconds here.
    const QString told = desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 15s);
    EXPECT_FALSE(told.isEmpty()) << "no word about the missing notification area";
    desktop.Screenshot("no-notification-area");
    // Closes the box, so that the check for windows further down shows whether it was put up a
    // second time.
    desktop.PressReturnIn(told);
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return browser.Calls().size() >= 2; }, 90s))
        << "the entry did not open at 5 and 10 minutes; opened " << browser.Calls().size();
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(desktop.ProgramWindows().isEmpty()) << "the box came again";

    ASSERT_TRUE(desktop.StartTray()) << desktop.Problem().toStdString();
    EXPECT_FALSE(desktop.WaitForTrayIcon(30s).isEmpty()) << "the icon did not come with the tray";
    EXPECT_EQ(program.state(), QProcess::Running);
}

// Started at login before the panel, on a clock five times as fast: a due page opens
// meanwhile, the panel comes ten seconds later, the icon appears, and no box is shown, during
// the minute's wait nor after it.
TEST(LateNotificationArea, IconComesAndNothingIsSaid) {
    DesktopSession desktop(DesktopSession::Panel::kNone);
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    FakeBrowser browser{desktop};
    WriteDueEntry(desktop.UrlDat(), "due at login", "https://example.com/login");
    ASSERT_TRUE(desktop.UseFakeClock("+0 x5", true)) << "libfaketime is not installed";
    QProcess& program = desktop.StartProgram();
    // Measures real time from the start of the program; one second here is five of the program's.
    QElapsedTimer started;
    started.start();
    // Counts only windows titled exactly "Pagebell", so that other windows of the program do not
    // pass for a message. The title is trimmed because xdotool ends it with a newline.
    const auto boxes = [&] {
        QStringList titled;
        for (const QString& id : desktop.ProgramWindows()) {
            if (desktop.Run("xdotool", {"getwindowname", id}).trimmed() == "Pagebell") {
                titled << id;
            }
        }
        return titled;
    };

    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return browser.Calls().size() == 1; }, 20s))
        << "the due page did not open without a panel";
    // Ten seconds of the program's time: two of ours.
    const auto tenSeconds =
        std::chrono::milliseconds(std::max<qint64>(0, 2000 - started.elapsed()));
    // Success means that the whole remaining time goes by without a box. If the page took 1200 ms
    // to open, 800 ms are left; if it took more than 2000 ms, the wait is zero.
    EXPECT_FALSE(DesktopSession::WaitUntil([&] { return !boxes().isEmpty(); }, tenSeconds))
        << "a box came while the panel was still on its way";
    ASSERT_TRUE(desktop.StartTray()) << desktop.Problem().toStdString();
    EXPECT_FALSE(desktop.WaitForTrayIcon(30s).isEmpty()) << "the icon did not come with the tray";

    // A pass after the wait is over (at 65 seconds: 13 of ours).
    const auto passes = [&] { return desktop.ProgramLog(program).count("tick: "); };
    // -1 means that no count has been taken yet.
    qsizetype passesBefore = -1;
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] {
            // 12.5 s are 62.5 s of the program's time: past the minute's wait, but before the pass
            // expected at 65 s.
            if (started.elapsed() < 12500) {
                return false;
            }
            // The count to beat is taken once, after the wait is over, so earlier passes do not
            // satisfy the condition and the check for boxes follows a later one.
            if (passesBefore < 0) {
                passesBefore = passes();
            }
            return passes() > passesBefore;
        },
        60s))
        << desktop.ProgramLog(program).toStdString();
    desktop.Screenshot("late-notification-area");
    EXPECT_TRUE(boxes().isEmpty()) << "a box came although the icon is there";
    EXPECT_EQ(program.state(), QProcess::Running);
}

// A browser that D-Bus starts from cold answers Open only after 25 s, as long as the bus lets
// an activation take. The page opens once, counted as opened, with no box; the program is
// served all the while (its exported menu answers at once), and a restart opens nothing more.
TEST(SlowBrowser, DBusActivatedBrowserAnsweringAfter25sGetsThePageOnce) {
    DesktopSession desktop(DesktopSession::Panel::kNone);
    ASSERT_TRUE(desktop.Ready() && desktop.StartSessionBus()) << desktop.Problem().toStdString();
    PanelItem panel(desktop);
    ASSERT_TRUE(panel.PanelStarted()) << "the stand-in panel did not start";
    const std::string name = "org.example.SlowBrowser";
    const std::filesystem::path record = desktop.Root() / "opened";
    const std::filesystem::path starter = desktop.Root() / "slow-browser";
    const std::filesystem::path pid = desktop.Root() / "slow-browser.pid";
    // The script notes its own pid, and exec keeps that pid for the browser stub, so the file
    // names the right process both during the sleep and after it.
    std::ofstream(starter) << "#!/bin/sh\necho $$ > \"" << pid.string() << "\"\nsleep 25\nexec \""
                           << APPLICATION_SERVICE_STUB << "\" " << name << " reply \""
                           << record.string() << "\"\n";
    // The bus started it: it is ended here, or it would outlive the test, holding its output.
    struct EndedAtLast {
        std::filesystem::path pid;
        // Runs before the session is destroyed, as it was declared later, so the pid file can
        // still be read. If the browser was never started there is no number to read and nothing
        // is killed; a pid of 0 or less would reach whole process groups.
        ~EndedAtLast() {
            std::ifstream in(pid);
            if (pid_t started = 0; in >> started && started > 0) {
                ::kill(started, SIGKILL);
            }
        }
    } endedAtLast{pid};
    // A file written by ofstream is not executable, and the bus has to run this one.
    std::filesystem::permissions(starter, std::filesystem::perms::owner_all);
    const std::filesystem::path services = desktop.Root() / "home/.local/share/dbus-1/services";
    std::filesystem::create_directories(services);
    // Ties the bus name to the script: a call to that name while nobody owns it makes the bus run
    // Exec.
    std::ofstream(services / (name + ".service"))
        << "[D-BUS Service]\nName=" << name << "\nExec=" << starter.string() << "\n";
    FakeBrowser browser(desktop, "\"{}\" %u", name, "DBusActivatable=true\n");
    WriteDueEntry(desktop.UrlDat(), "news", "https://example.com/news");

    QProcess& first = desktop.StartProgram();
    ASSERT_TRUE(panel.Registered()) << "the program registered no item with a menu";
    // The timing starts only once the opening is under way, so that the menu is asked for during
    // it and not before.
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return desktop.ProgramLog(first).contains("opening news"); }, 20s));
    int asked = 0;
    qint64 slowest = 0;
    // The record file appears when the browser has been given the page. Each round asks for the
    // menu once and then waits up to a second for the file, so a start of 25 s gives about 25
    // rounds; the limit of 200 ends the loop if the browser never answers.
    while (!std::filesystem::exists(record) && asked < 200) {
        QElapsedTimer took;
        took.start();
        const bool answered = !panel.OpenedMenu().empty();
        // One measurement covers both gdbus calls of OpenedMenu, AboutToShow and GetLayout,
        // including the start of the gdbus processes.
        slowest = std::max(slowest, took.elapsed());
        EXPECT_TRUE(answered) << "the menu did not answer while the page was being opened";
        ++asked;
        DesktopSession::WaitUntil([&] { return std::filesystem::exists(record); }, 1s);
    }
    std::printf("the menu answered %d times while the browser started, the slowest in %lld ms\n",
                asked, static_cast<long long>(slowest));
    EXPECT_GE(asked, 10) << "the browser answered too soon for the test to mean anything";
    EXPECT_LT(slowest, 1000);
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return desktop.ProgramLog(first).contains("opened news"); }, 60s))
        << desktop.ProgramLog(first).toStdString();
    // The NUL is added as a character because one inside a string literal would end the conversion
    // to std::string there.
    EXPECT_EQ(ReadFile(record), std::string("https://example.com/news") + '\0');
    // A zero limit: the box must be absent now, not merely fail to appear later.
    EXPECT_TRUE(desktop.WaitForProgramWindow("Pagebell", 0s).isEmpty()) << "a box was shown";
    ASSERT_TRUE(Terminate(first));
    // With the old record gone, a file found after the second start can only mean that the page
    // was opened again.
    std::filesystem::remove(record);

    QProcess& second = desktop.StartProgram();
    // A logged tick shows that the second copy has been through its entries; ending it earlier
    // would prove nothing about a repeated opening.
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return desktop.ProgramLog(second).contains("tick: "); }, 20s));
    ASSERT_TRUE(Terminate(second));
    EXPECT_FALSE(desktop.ProgramLog(second).contains("opening news"));
    EXPECT_FALSE(std::filesystem::exists(record)) << "the page was opened a second time";
    SystemClock clock;
    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    // The opening was saved to url.dat: the entry is no longer active, so a restart does not take
    // it up again.
    EXPECT_EQ(saved.GetUrl("news")->Active(), 0);
}

} // namespace
} // namespace pagebell::e2e
