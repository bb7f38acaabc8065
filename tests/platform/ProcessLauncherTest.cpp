// Opening pages for real through the helper pagebell-open: desktop entries with wrappers,
// options and quoting, addresses full of characters a shell would act on, browsers started
// through D-Bus activation, browsers that fail at once, and every way a start or the helper
// fails. Each case runs on a desktop of its own (IsolatedDesktop); none may fall back to the
// desktop's own opener.
#include "platform/linux/ProcessLauncher.h"
#include "platform/IsolatedDesktop.h"
#include "platform/PrivateSessionBus.h"
#include "platform/linux/XdgAssociations.h"

#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#ifndef PAGEBELL_OPENER
#error "PAGEBELL_OPENER must name the helper that opens pages"
#endif
#ifndef APPLICATION_SERVICE_STUB
#error "APPLICATION_SERVICE_STUB must name the stand-in D-Bus application"
#endif

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

const char* const kHostileUrl = "https://example.com/a b?q=\"x\"&y='z';$(touch pwned)`id`";
const std::string kNotStarted = "ブラウザを起動できません。\n";
const std::string kNoBrowser = "既定のブラウザが見つかりません。";

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

RecordedStart Start(std::vector<std::string> arguments, std::string mark = {}) {
    return {std::move(arguments), std::move(mark)};
}

// Ends the processes whose ids a browser script wrote into `pids`, one a line.
void EndAll(const fs::path& pids) {
    std::istringstream lines(ReadFile(pids));
    for (pid_t pid = 0; lines >> pid;) {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
        }
    }
}

class LaunchTest : public testing::Test {
protected:
    void TearDown() override {
        EXPECT_FALSE(desktop.DesktopOpenerAsked()) << "the desktop's opener was asked";
        EXPECT_FALSE(fs::exists(desktop.Root() / "pwned"));
        EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    }

    IsolatedDesktop desktop;
    fs::path starts = desktop.Root() / "starts";
    fs::path recorder = WriteRecorder(desktop.Root() / "opt/My Browser/record", starts);
    ProcessLauncher launcher{PAGEBELL_OPENER};
};

TEST_F(LaunchTest, DesktopEntryGetsItsOptionsAndTheAddressAsOneArgument) {
    struct Case {
        std::string exec;
        RecordedStart expected;
    };
    const std::string url = kHostileUrl;
    const std::string program = Quoted(recorder);
    const Case cases[] = {
        {"env PAGEBELL_MARK=1 " + program + " %u", Start({url}, "1")},
        {program + " --new-window %u", Start({"--new-window", url})},
        {program + " %U --class=\"a b\" 100%%", Start({url, "--class=a b", "100%"})},
    };
    ::unsetenv("PAGEBELL_MARK");
    for (const Case& c : cases) {
        fs::remove_all(starts);
        const fs::path entry = desktop.InstallEntry("web.desktop", c.exec);
        const LaunchResult result = launcher.Open(Quoted(entry), url);
        EXPECT_TRUE(result.opened) << c.exec << ": " << result.reason;
        EXPECT_THAT(WaitForStarts(starts, 1), ElementsAre(c.expected)) << c.exec;
    }
}

TEST_F(LaunchTest, ProgramPathIsStartedWithTheAddressAlone) {
    const LaunchResult result = launcher.Open(Quoted(recorder), kHostileUrl);
    EXPECT_TRUE(result.opened);
    EXPECT_THAT(WaitForStarts(starts, 1), ElementsAre(Start({kHostileUrl})));
}

// A refused address must not reach the browser even a moment later: a harmless address opened
// after it, the same way, is the only start once it has arrived.
TEST_F(LaunchTest, AddressThatLooksLikeAnOptionIsRefused) {
    const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(recorder) + " %u");
    for (const std::string& browserPath : {Quoted(entry), Quoted(recorder)}) {
        fs::remove_all(starts);
        for (const char* url : {"--remote-debugging-port=9222", "-new-tab", " \t-new-tab"}) {
            const LaunchResult result = launcher.Open(browserPath, url);
            EXPECT_FALSE(result.opened) << url;
            EXPECT_THAT(result.reason, StartsWith("「-」で始まるURL")) << url;
        }
        ASSERT_TRUE(launcher.Open(browserPath, "https://example.com/after").opened);
        EXPECT_THAT(WaitForStarts(starts, 1), ElementsAre(Start({"https://example.com/after"})))
            << browserPath;
    }
}

// The helper refuses such an address too, should anything hand it one.
TEST_F(LaunchTest, HelperRefusesAnAddressThatLooksLikeAnOption) {
    const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(recorder) + " %u");
    QProcess helper;
    helper.start(PAGEBELL_OPENER, {QString::fromStdString(entry.string()), " -new-tab"});
    ASSERT_TRUE(helper.waitForFinished(15000));
    EXPECT_EQ(helper.exitCode(), 1);
    QProcess harmless;
    harmless.start(PAGEBELL_OPENER, {QString::fromStdString(entry.string()), "https://a.example/"});
    ASSERT_TRUE(harmless.waitForFinished(15000));
    EXPECT_EQ(harmless.exitCode(), 0);
    EXPECT_THAT(WaitForStarts(starts, 1), ElementsAre(Start({"https://a.example/"})));
}

// No browser known, or its entry gone: the desktop's handler of the address's scheme opens
// it, and when there is none the page is not counted opened.
TEST_F(LaunchTest, WithoutAKnownBrowserTheHandlerOfTheSchemeOpensIt) {
    const fs::path gone =
        desktop.InstallEntry("gone.desktop", (desktop.Root() / "opt/gone/web").string() + " %u");
    const std::string browserPaths[] = {"", "\"\"", Quoted(gone),
                                        Quoted(desktop.Applications() / "missing.desktop")};
    for (const std::string& browserPath : browserPaths) {
        fs::remove(desktop.Root() / "home/.config/mimeapps.list");
        const LaunchResult none = launcher.Open(browserPath, "https://example.com/");
        EXPECT_FALSE(none.opened) << browserPath;
        EXPECT_EQ(none.reason, kNoBrowser) << browserPath;
    }
    desktop.InstallEntry("web.desktop", Quoted(recorder) + " %u",
                         "MimeType=x-scheme-handler/https;\n");
    desktop.SetDefaults("x-scheme-handler/https=web.desktop\n");
    for (const std::string& browserPath : browserPaths) {
        fs::remove_all(starts);
        const LaunchResult result = launcher.Open(browserPath, "https://example.com/a b");
        EXPECT_TRUE(result.opened) << browserPath << ": " << result.reason;
        EXPECT_THAT(WaitForStarts(starts, 1), ElementsAre(Start({"https://example.com/a b"})))
            << browserPath;
    }
    // A scheme that nothing on this desktop handles.
    const LaunchResult result = launcher.Open("", "gopher://example.com/");
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.reason, kNoBrowser);
}

TEST_F(LaunchTest, BrowserThatCannotStartIsReportedWithTheReason) {
    struct Case {
        const char* name;
        std::string exec;
        std::string more;
        std::string reasonStart;
    };
    const Case cases[] = {
        // GIO does not load an entry whose program is not installed; nothing else handles web
        // addresses here.
        {"ProgramMissing", (desktop.Root() / "opt/gone/web").string() + " %u", "", kNoBrowser},
        {"FolderToStartInMissing", Quoted(recorder) + " %u",
         "Path=" + (desktop.Root() / "no such folder").string() + "\n", kNotStarted},
    };
    for (const Case& c : cases) {
        const fs::path entry = desktop.InstallEntry("web.desktop", c.exec, c.more);
        const LaunchResult result = launcher.Open(Quoted(entry), "https://example.com/");
        EXPECT_FALSE(result.opened) << c.name;
        EXPECT_TRUE(result.reason.starts_with(c.reasonStart)) << c.name << ": " << result.reason;
        EXPECT_GT(result.reason.size(), kNotStarted.size()) << c.name;
    }
    EXPECT_THAT(RecordedStarts(starts), IsEmpty());

    const LaunchResult missing =
        launcher.Open(Quoted(desktop.Root() / "opt/gone/web"), "https://example.com/");
    EXPECT_FALSE(missing.opened);
    EXPECT_TRUE(missing.reason.starts_with(kNotStarted)) << missing.reason;
    EXPECT_NE(missing.reason.find("opt/gone/web"), std::string::npos) << missing.reason;

    ProcessLauncher withoutHelper{desktop.Root() / "no such helper"};
    const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(recorder) + " %u");
    const LaunchResult result = withoutHelper.Open(Quoted(entry), "https://example.com/");
    EXPECT_FALSE(result.opened);
    EXPECT_TRUE(result.reason.starts_with(kNotStarted)) << result.reason;
}

// What a browser prints, and a browser that lives on, stay out of the program: its standard
// error (the program's log) gets none of it, and the launch ends without waiting for the
// browser to end.
TEST_F(LaunchTest, BrowserOutputStaysOutOfTheProgram) {
    const fs::path talker =
        WriteScript(desktop.Root() / "opt/talker/web",
                    "#!/bin/sh\necho 'browser says hello'\necho 'browser complains' >&2\n'" +
                        recorder.string() + "' \"$@\"\nexec sleep 30\n");
    const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(talker) + " %u");
    const fs::path log = desktop.Root() / "program.log";
    for (const std::string& browserPath : {Quoted(entry), Quoted(talker)}) {
        fs::remove_all(starts);
        std::fflush(stderr);
        const int savedError = ::dup(STDERR_FILENO);
        const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(logFile, STDERR_FILENO);
        const LaunchResult result = launcher.Open(browserPath, "https://example.com/");
        const std::vector<RecordedStart> recorded = WaitForStarts(starts, 1);
        ::dup2(savedError, STDERR_FILENO);
        ::close(savedError);
        ::close(logFile);

        // Had the browser kept the helper's report open, the launch would have timed out.
        EXPECT_TRUE(result.opened) << browserPath << ": " << result.reason;
        EXPECT_THAT(recorded, ElementsAre(Start({"https://example.com/"}))) << browserPath;
        EXPECT_EQ(ReadFile(log).find("browser"), std::string::npos) << ReadFile(log);
    }
}

// A started browser is watched for a moment: one that fails at once (no display, a refused
// sandbox) did not open the page, and the user reads how it ended; one that hands the page to
// its running copy and ends, or that keeps running, did. The same for an entry and a program.
TEST_F(LaunchTest, BrowserThatFailsAtOnceDidNotOpenThePage) {
    struct Case {
        const char* name;
        std::string then; // what the browser does once it has noted its start
        bool opened;
        std::string ending; // of the reason, after the browser's name
    };
    const fs::path pids = desktop.Root() / "pids";
    const Case cases[] = {
        {"FailsAtOnce", "echo 'cannot open display' >&2\nexit 1\n", false,
         " が終了コード 1 で終わりました。"},
        {"KilledAtOnce", "kill -KILL $$\n", false, " が異常終了しました。"},
        {"HandsThePageOver", "exit 0\n", true, ""},
        {"KeepsRunning", "echo $$ >> '" + pids.string() + "'\nexec sleep 60\n", true, ""},
    };
    for (const Case& c : cases) {
        const fs::path browser =
            WriteScript(desktop.Root() / "opt/web" / c.name,
                        "#!/bin/sh\n'" + recorder.string() + "' \"$@\"\n" + c.then);
        const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(browser) + " %u");
        const std::pair<std::string, std::string> browsers[] = {
            {Quoted(entry), "Web"}, {Quoted(browser), browser.string()}};
        for (const auto& [browserPath, name] : browsers) {
            fs::remove_all(starts);
            const LaunchResult result = launcher.Open(browserPath, "https://example.com/");
            EXPECT_EQ(result.opened, c.opened)
                << c.name << " " << browserPath << ": " << result.reason;
            EXPECT_EQ(result.reason, c.opened ? "" : kNotStarted + name + c.ending) << c.name;
            EXPECT_THAT(WaitForStarts(starts, 1), ElementsAre(Start({"https://example.com/"})))
                << c.name << " " << browserPath;
        }
    }
    EndAll(pids);
}

// The helper reports the start before it watches the browser or does anything else that could
// go wrong: this browser ends the helper as soon as the report says it started.
TEST_F(LaunchTest, HelperReportsTheStartBeforeAnythingElse) {
    const fs::path report = desktop.Root() / "report";
    const std::string seesTheStart = "grep -q started '" + report.string() + "'";
    const std::string endsTheHelper =
        "[ \"$(cat /proc/$PPID/comm)\" = pagebell-open ] && kill -KILL $PPID";
    const fs::path browser =
        WriteScript(desktop.Root() / "opt/web/ender", "#!/bin/sh\nfor i in $(seq 1000); do\n  if " +
                                                          seesTheStart + "; then " + endsTheHelper +
                                                          "; exit 0; fi\n  sleep 0.01\ndone\n");
    const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(browser) + " %u");
    QProcess helper;
    helper.setStandardOutputFile(QString::fromStdString(report.string()));
    helper.start(PAGEBELL_OPENER, {QString::fromStdString(entry.string()), "https://example.com/"});
    ASSERT_TRUE(helper.waitForFinished(15000));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit) << "exit code " << helper.exitCode();
    EXPECT_EQ(ReadFile(report), "started\n");
}

// Whatever ends the helper, the page counts as opened exactly when the helper had reported the
// start: one that reported it and then died or ran out of time had started the browser; one
// that died or hung before it had not. Stand-in helpers end each way.
TEST_F(LaunchTest, HelperThatDiesCountsAsOpenedOnlyAfterReportingTheStart) {
    constexpr std::chrono::seconds kTimeout{4};
    struct Case {
        const char* name;
        std::string script;
        bool opened;
        std::string reason; // "{}" stands for the helper
    };
    const Case cases[] = {
        {"KilledAfterTheStart", "printf 'started\\n'\nkill -KILL $$\n", true, ""},
        {"KilledBeforeTheStart", "kill -KILL $$\n", false, kNotStarted + "{} が異常終了しました。"},
        {"HangsAfterTheStart", "printf 'started\\n'\nexec sleep 60\n", true, ""},
        {"HangsBeforeTheStart", "exec sleep 60\n", false,
         kNotStarted + "4秒待っても起動が終わりませんでした。"},
    };
    const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(recorder) + " %u");
    for (const Case& c : cases) {
        const fs::path helper =
            WriteScript(desktop.Root() / "helpers" / c.name, "#!/bin/sh\n" + c.script);
        std::string reason = c.reason;
        if (const auto at = reason.find("{}"); at != std::string::npos) {
            reason.replace(at, 2, helper.string());
        }
        const LaunchResult result =
            ProcessLauncher(helper, kTimeout).Open(Quoted(entry), "https://example.com/");
        EXPECT_EQ(result.opened, c.opened) << c.name << ": " << result.reason;
        EXPECT_EQ(result.reason, reason) << c.name;
    }
}

// A browser whose entry asks for D-Bus activation is handed the address over the session bus,
// and counts as opened only when it replies.
struct ActivationCase {
    const char* name;
    const char* answer; // how the stand-in service answers, or nullptr for no such service
    bool opened;
};

void PrintTo(const ActivationCase& c, std::ostream* os) {
    *os << c.name;
}

class ActivationTest : public LaunchTest, public testing::WithParamInterface<ActivationCase> {
protected:
    static constexpr const char* kName = "org.example.Web-Browser";
};

TEST_P(ActivationTest, CountsAsOpenedOnlyWhenTheApplicationReplies) {
    const PrivateSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon could not be started";
    desktop.UseSessionBus(bus.Address().toStdString());
    const fs::path record = desktop.Root() / "opened";
    QProcess service;
    if (GetParam().answer) {
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start(APPLICATION_SERVICE_STUB,
                      {kName, GetParam().answer, QString::fromStdString(record.string())});
        ASSERT_TRUE(service.waitForReadyRead(10000) && service.readLine().startsWith("ready"))
            << "the stand-in service did not take its name";
    }
    // Its Exec line is what a launcher that ignores DBusActivatable would start.
    const fs::path entry = desktop.InstallEntry(std::string(kName) + ".desktop",
                                                Quoted(recorder) + " %u", "DBusActivatable=true\n");

    const LaunchResult result = launcher.Open(Quoted(entry), kHostileUrl);

    EXPECT_EQ(result.opened, GetParam().opened) << result.reason;
    if (GetParam().opened) {
        EXPECT_EQ(ReadFile(record), std::string(kHostileUrl) + '\0');
    } else {
        EXPECT_TRUE(result.reason.starts_with(kNotStarted)) << result.reason;
        EXPECT_GT(result.reason.size(), kNotStarted.size());
    }
    EXPECT_THAT(RecordedStarts(starts), IsEmpty()) << "the Exec line was started";
    service.kill();
    service.waitForFinished(3000);
}

INSTANTIATE_TEST_SUITE_P(Services, ActivationTest,
                         testing::Values(ActivationCase{"Replies", "reply", true},
                                         ActivationCase{"NoSuchService", nullptr, false},
                                         ActivationCase{"RepliesWithAnError", "error", false},
                                         ActivationCase{"LeavesWithoutReplying", "vanish", false},
                                         ActivationCase{"NeverReplies", "silent", false}),
                         [](const testing::TestParamInfo<ActivationCase>& row) {
                             return row.param.name;
                         });

// Opening pages and finding the browser leave GIO out of the program's own process.
TEST_F(LaunchTest, GioIsNotLoadedIntoTheProgram) {
    const fs::path entry = desktop.InstallEntry("web.desktop", Quoted(recorder) + " %u",
                                                "MimeType=x-scheme-handler/https;\n");
    desktop.SetDefaults("x-scheme-handler/https=web.desktop\n");
    EXPECT_EQ(XdgAssociations(PAGEBELL_OPENER).FindWebBrowser(), entry);
    EXPECT_TRUE(launcher.Open(Quoted(entry), "https://example.com/").opened);
    EXPECT_TRUE(launcher.Open("", "https://example.com/").opened);
    EXPECT_EQ(WaitForStarts(starts, 2).size(), 2u);
    const std::string maps = ReadFile("/proc/self/maps");
    ASSERT_NE(maps.find("libQt6Core"), std::string::npos) << "no libraries in /proc/self/maps";
    EXPECT_EQ(maps.find("libgio-2.0"), std::string::npos);
}

} // namespace
} // namespace pagebell::test
