// The dispatcher's promise at its edges, as a user's desktop sees it: a page opens once, on
// time, even while a box is up, and a page that could not open is still there after a restart.
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace pagebell::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr double kSecond = 1.0 / 86400;

// Counts how often url.dat is written, from outside the program: every save puts a new file
// in its place.
class UrlDatWrites {
public:
    explicit UrlDatWrites(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~UrlDatWrites() { ::close(fd_); }
    UrlDatWrites(const UrlDatWrites&) = delete;
    UrlDatWrites& operator=(const UrlDatWrites&) = delete;

    bool Watching() const { return fd_ >= 0; }
    int Count() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::string(event->name) == "url.dat") {
                    ++count_;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

class NeverLost : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    TUrl* Armed(TUrlList& list, const std::string& key, std::int32_t kind, double nextTime) {
        TUrl* url = list.AddKey(key);
        url->Url = "https://example.com/" + key;
        url->Kind = kind;
        url->IntervalType = 2;
        url->Interval = 1;
        url->SetActive(1);
        url->SetNextTime(nextTime);
        return url;
    }

    // Lines of the program's log that say a pass ran ("tick: N due").
    qsizetype Passes(QProcess& program) { return desktop.ProgramLog(program).count("tick: "); }

    SystemClock clock;
    DesktopSession desktop;
};

// url.dat holds an interval of 0 minutes: the page opens once when due, the user is told
// which entry was stopped, and for the rest of the minute nothing opens and nothing is saved.
TEST_F(NeverLost, StoredZeroIntervalOpensOnceAndTheEntryIsStopped) {
    FakeBrowser browser(desktop);
    {
        TUrlList list(clock);
        Armed(list, "storm", 1, clock.Now() + 5 * kSecond)->Interval = 0;
        Armed(list, "tomorrow", 0, clock.Now() + 1);
        list.SaveUrlFile(desktop.UrlDat());
    }
    UrlDatWrites writes(desktop.ProgramFolder());
    ASSERT_TRUE(writes.Watching());
    QElapsedTimer sinceStart;
    sinceStart.start();
    QProcess& program = desktop.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the entry did not open";
    const QString box = desktop.WaitForProgramWindow("Pagebell", 20s);
    EXPECT_FALSE(box.isEmpty()) << "the user was not told";
    EXPECT_TRUE(desktop.ProgramLog(program).contains("stopped storm"));

    // A full minute after start, and a pass after it: the minute tick.
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return sinceStart.elapsed() > 61000; }, 70s));
    const qsizetype passesThen = Passes(program);
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return Passes(program) > passesThen; }, 70s))
        << desktop.ProgramLog(program).toStdString();
    desktop.Screenshot("stopped-entry");
    EXPECT_EQ(browser.Calls().size(), 1u);
    EXPECT_EQ(writes.Count(), 1) << "url.dat is written once, after the one firing";
    EXPECT_EQ(desktop.ProgramLog(program).count("stopped "), 1);
    int boxes = 0;
    for (const QString& window : desktop.ProgramWindows()) {
        boxes += desktop.Run("xdotool", {"getwindowname", window}).trimmed() == "Pagebell";
    }
    EXPECT_EQ(boxes, 1);
    ASSERT_TRUE(Terminate(program));

    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    EXPECT_EQ(saved.GetUrl("storm")->Active(), 0);
    EXPECT_EQ(saved.GetUrl("tomorrow")->Active(), 1);
}

// url.dat cannot be written (the session limits file sizes), so a box says so and stays up;
// an entry due half a minute later still opens while it is up.
TEST_F(NeverLost, BoxOfAFailedSaveHoldsBackNoPage) {
    FakeBrowser browser(desktop);
    {
        TUrlList list(clock);
        Armed(list, "first", 0, clock.Now() + 5 * kSecond);
        Armed(list, "second", 0, clock.Now() + 35 * kSecond);
        // Larger than the limit below, so no save fits.
        list.AddKey("large")->Url = "https://example.com/" + std::string(20000, 'a');
        list.SaveUrlFile(desktop.UrlDat());
    }
    QProcess& program = desktop.StartProgramAt(
        "/bin/sh", {"-c", "ulimit -f 8 && exec \"$0\"",
                    QString::fromStdString((desktop.ProgramFolder() / "pagebell").string())});
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return browser.Calls().size() == 1; }, 20s))
        << "the first entry did not open";
    const QString box = desktop.WaitForProgramWindow("Pagebell", 20s);
    ASSERT_FALSE(box.isEmpty()) << "the failed save was not told";
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return browser.Calls().size() == 2; }, 60s))
        << "the second entry did not open while the box was up";
    EXPECT_FALSE(desktop.WaitForProgramWindow("Pagebell", 0s).isEmpty()) << "the box went away";
    desktop.Screenshot("save-failed-box");
    EXPECT_THAT(browser.Calls(), ElementsAre(ElementsAre("https://example.com/first"),
                                             ElementsAre("https://example.com/second")));
    ASSERT_TRUE(Terminate(program));
}

// The desktop's default browser cannot open the page: its program was uninstalled, it is
// started through D-Bus and its service is not there, or it ends at once with a failure.
// Nothing else opens web pages, though the desktop's usual utilities are installed. The page
// waits in the list, the user is told, and url.dat keeps it armed: started again with a
// working browser, the program lists it again, and it opens once when the user opens it from
// the list.
struct BrokenBrowser {
    const char* name;
    const char* exec;
    const char* id;
    const char* extraKeys;
};

void PrintTo(const BrokenBrowser& c, std::ostream* os) {
    *os << c.name;
}

class UnopenedPage : public testing::TestWithParam<BrokenBrowser> {
protected:
    DesktopSession desktop;
};

TEST_P(UnopenedPage, WaitsInTheListAndOpensOnceAfterARestart) {
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    const BrokenBrowser& c = GetParam();
    const fs::path nothing = desktop.Root() / "empty";
    fs::create_directories(nothing / "share");
    desktop.SetEnv("XDG_DATA_DIRS", QString::fromStdString((nothing / "share").string()));
    desktop.SetEnv("XDG_CONFIG_DIRS", QString::fromStdString((nothing / "share").string()));
    desktop.SetEnv("BROWSER", "");
    ASSERT_TRUE(desktop.StartSessionBus()) << desktop.Problem().toStdString();
    FakeBrowser broken(desktop, c.exec, c.id, c.extraKeys);
    SystemClock clock;
    const double due = WriteDueEntry(desktop.UrlDat(), "news", "https://example.com/news");
    QProcess& first = desktop.StartProgram();
    const QString popup = desktop.WaitForWindow("URLリスト", 20s);
    EXPECT_FALSE(popup.isEmpty()) << "the page does not wait in the list";
    const QString box = desktop.WaitForProgramWindow("Pagebell", 20s);
    ASSERT_FALSE(box.isEmpty()) << "the user was not told";
    desktop.Screenshot(QStringLiteral("unopened-page-") + c.name);
    EXPECT_TRUE(desktop.ProgramLog(first).contains("not opened news"))
        << desktop.ProgramLog(first).toStdString();
    ASSERT_TRUE(Terminate(first));
    EXPECT_TRUE(broken.Calls().empty());
    {
        TUrlList saved(clock);
        saved.LoadUrlFile(desktop.UrlDat());
        ASSERT_NE(saved.GetUrl("news"), nullptr);
        EXPECT_EQ(saved.GetUrl("news")->Active(), 1);
        EXPECT_DOUBLE_EQ(saved.GetUrl("news")->GetNextTime(), due);
    }

    FakeBrowser working(desktop);
    QProcess& second = desktop.StartProgram();
    const QString again = desktop.WaitForWindow("URLリスト", 20s);
    ASSERT_FALSE(again.isEmpty()) << "the page does not wait in the list after the restart";
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return desktop.ProgramLog(second).contains("tick: "); }, 20s));
    EXPECT_TRUE(working.Calls().empty()) << "the page opened by itself";
    // Pointing at the row selects it, a click opens it; the moves reach the program first.
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] {
            desktop.Run("xdotool", {"mousemove", "--window", again, "40", "6"});
            desktop.Run("xdotool", {"mousemove", "--window", again, "40", "7", "click", "1"});
            return DesktopSession::WaitUntil([&] { return !working.Calls().empty(); }, 2s);
        },
        20s))
        << "the page did not open from the list";
    // The browser has the page before the program hears that it opened; the entry is retired
    // and saved only then.
    const auto retired = [&] {
        try {
            TUrlList now(clock);
            now.LoadUrlFile(desktop.UrlDat());
            return now.GetUrl("news") != nullptr && now.GetUrl("news")->Active() == 0;
        } catch (const std::exception&) {
            return false;
        }
    };
    EXPECT_TRUE(DesktopSession::WaitUntil(retired, 20s)) << "the opened page stayed armed";
    ASSERT_TRUE(Terminate(second));
    EXPECT_THAT(working.Calls(), ElementsAre(ElementsAre("https://example.com/news")));
    TUrlList saved(clock);
    saved.LoadUrlFile(desktop.UrlDat());
    EXPECT_EQ(saved.GetUrl("news")->Active(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Browsers, UnopenedPage,
    testing::Values(BrokenBrowser{"ProgramMissing", "\"{}-uninstalled\" %u", "fake-browser", ""},
                    BrokenBrowser{"DBusServiceMissing", "\"{}\" %u", "org.example.FakeBrowser",
                                  "DBusActivatable=true\n"},
                    // Starts and ends at once with a failure, as a browser that cannot open the
                    // display does.
                    BrokenBrowser{"ExitsWithAFailure", "false %u", "fake-browser", ""}),
    [](const testing::TestParamInfo<BrokenBrowser>& row) { return row.param.name; });

} // namespace
} // namespace pagebell::e2e
