#include "forms/Kanban.h"
#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/XdgAssociations.h"
#include "shell/AppFixture.h"

#include <QThread>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::ElementsAreArray;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

fs::path Executable(const fs::path& path, const std::string& script) {
    Write(path, script);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

std::string DesktopEntry(const std::string& exec) {
    return "[Desktop Entry]\nType=Application\nName=Web\nExec=" + exec + "\n";
}

// A program that writes each argument of its start on a line of its own between brackets,
// and last the value of PAGEBELL_MARK, into `log`.
fs::path Recorder(const fs::path& path, const fs::path& log) {
    return Executable(path, "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done;"
                            " printf 'mark=%s\\n' \"$PAGEBELL_MARK\"; } > '" +
                                log.string() + ".part' && mv '" + log.string() + ".part' '" +
                                log.string() + "'\n");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The desktop is asked for its web browser when a page is first opened, once, and nothing is
// written.
class FindBrowserTest : public testing::Test, public AppFixture {};

TEST_F(FindBrowserTest, HandlerEntryIsKeptInQuotesAndNoFileIsWritten) {
    associations.browser = "/usr/share/applications/My Browser.desktop";
    Start();
    TfrmKanban& banner = *app->Context().frmKanban;
    banner.Timer1Timer();
    EXPECT_FALSE(banner.Timer1->isActive());
    EXPECT_EQ(associations.asked, 0);

    Armed("due", "https://example.com/", clock.Now() - kOneHour);
    Top().Timer1Timer();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].browserPath, "\"/usr/share/applications/My Browser.desktop\"");
    EXPECT_EQ(Top().GetBrowserPath(), "\"/usr/share/applications/My Browser.desktop\"");
    EXPECT_EQ(associations.asked, 1);
    EXPECT_TRUE(fs::is_empty(paths.TempFolder()));
}

TEST_F(FindBrowserTest, NoBrowserGivesTwoQuotes) {
    Start();
    EXPECT_EQ(Top().GetBrowserPath(), "\"\"");
}

// The desktop's own lookup, run in a child process of its own: GIO reads the XDG folders
// once per process, and each case needs a desktop of its own.
struct DefaultCase {
    const char* name;
    const char* mimeapps;
    const char* expected; // the entry found, or "" for none
};

void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultBrowser : public testing::TestWithParam<DefaultCase> {
protected:
    // Points the XDG variables into the temporary tree and installs the entries of the case.
    void MakeDesktop() {
        const fs::path root = folder.Path();
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root / "etc/xdg").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root / "usr/share").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        const fs::path web = Executable(root / "opt/My Browser/web", "#!/bin/sh\n");
        const fs::path edit = Executable(root / "opt/edit/edit", "#!/bin/sh\n");
        const fs::path apps = root / "home/.local/share/applications";
        Write(apps / "web.desktop",
              DesktopEntry("env GDK_BACKEND=x11 \"" + web.string() + "\" %u"));
        Write(apps / "plain-web.desktop", DesktopEntry("\"" + web.string() + "\" --new-window %U"));
        Write(apps / "editor.desktop", DesktopEntry(edit.string() + " %f"));
        Write(apps / "gone.desktop", DesktopEntry((root / "opt/gone/web").string() + " %u"));
        Write(root / "home/.config/mimeapps.list", GetParam().mimeapps);
    }
    fs::path Entry(const char* name) const {
        return *name ? folder.Path() / "home/.local/share/applications" / name : fs::path();
    }

    TempFolder folder;
};

TEST_P(DefaultBrowser, IsTheHandlerOfWebAddresses) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const fs::path expected = Entry(GetParam().expected);
    EXPECT_EXIT(
        {
            MakeDesktop();
            const fs::path found = XdgAssociations().FindWebBrowser();
            std::fprintf(stderr, "found [%s]\n", found.c_str());
            std::fflush(stderr);
            std::_Exit(found == expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "found")
        << "expected [" << expected << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DefaultBrowser,
    testing::Values(
        DefaultCase{"HttpsComesBeforeTextHtml",
                    "[Default Applications]\ntext/html=editor.desktop\n"
                    "x-scheme-handler/https=web.desktop;\n",
                    "web.desktop"},
        DefaultCase{"HttpWhenNoHttpsHandler",
                    "[Default Applications]\nx-scheme-handler/http=plain-web.desktop\n",
                    "plain-web.desktop"},
        DefaultCase{"TextHtmlHandlerThatTakesAddresses",
                    "[Default Applications]\ntext/html=plain-web.desktop\n", "plain-web.desktop"},
        DefaultCase{"EditorThatTakesOnlyFilesIsNoBrowser",
                    "[Default Applications]\ntext/html=editor.desktop\n", ""},
        DefaultCase{"HandlerWhoseProgramIsGoneIsPassedOver",
                    "[Default Applications]\nx-scheme-handler/https=gone.desktop\n"
                    "x-scheme-handler/http=web.desktop\n",
                    "web.desktop"},
        DefaultCase{"NoneNamed", "[Default Applications]\nimage/png=editor.desktop\n", ""}),
    [](const testing::TestParamInfo<DefaultCase>& row) { return row.param.name; });

// Starting the browser for real: desktop entries with wrappers, options and quoting, and
// addresses full of characters a shell would act on.
class LaunchTest : public testing::Test {
protected:
    LaunchTest()
        : launcher([this](const QUrl& url) {
              desktopOpened.push_back(url);
              return desktopOpens;
          }) {}

    std::string Quoted(const fs::path& path) const { return "\"" + path.string() + "\""; }

    // What the recorder wrote, waiting until it has run.
    std::optional<std::vector<std::string>> Recorded() const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(log) && std::chrono::steady_clock::now() < deadline) {
            QThread::msleep(20);
        }
        if (!fs::exists(log)) {
            return std::nullopt;
        }
        return Lines(Read(log));
    }

    TempFolder folder;
    fs::path log = folder.Path() / "args.log";
    fs::path recorder = Recorder(folder.Path() / "opt/My Browser/record", log);
    fs::path entry = folder.Path() / "apps/web.desktop";
    std::vector<QUrl> desktopOpened;
    bool desktopOpens = false;
    ProcessLauncher launcher;
};

const char* const kHostileUrl = "https://example.com/a b?q=\"x\"&y='z';$(touch pwned)`id`";

TEST_F(LaunchTest, DesktopEntryGetsItsOptionsAndTheAddressAsOneArgument) {
    struct Case {
        std::string exec;
        std::vector<std::string> expected;
    };
    const std::string url = kHostileUrl;
    const Case cases[] = {
        {"env PAGEBELL_MARK=1 \"" + recorder.string() + "\" %u", {"[" + url + "]", "mark=1"}},
        {"\"" + recorder.string() + "\" --new-window %u",
         {"[--new-window]", "[" + url + "]", "mark="}},
        {"\"" + recorder.string() + "\" %U --class=\"a b\" 100%%",
         {"[" + url + "]", "[--class=a b]", "[100%]", "mark="}},
    };
    ::unsetenv("PAGEBELL_MARK");
    for (const Case& c : cases) {
        fs::remove(log);
        Write(entry, DesktopEntry(c.exec));
        const LaunchResult result = launcher.Open(Quoted(entry), url);
        EXPECT_TRUE(result.opened) << c.exec << ": " << result.reason.toStdString();
        EXPECT_THAT(Recorded(), testing::Optional(ElementsAreArray(c.expected))) << c.exec;
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_TRUE(desktopOpened.empty());
}

TEST_F(LaunchTest, ProgramPathIsStartedWithTheAddressAlone) {
    const LaunchResult result = launcher.Open(Quoted(recorder), kHostileUrl);
    EXPECT_TRUE(result.opened);
    EXPECT_THAT(Recorded(),
                testing::Optional(ElementsAre("[" + std::string(kHostileUrl) + "]", "mark=")));
}

TEST_F(LaunchTest, AddressThatLooksLikeAnOptionIsRefused) {
    Write(entry, DesktopEntry("\"" + recorder.string() + "\" %u"));
    for (const char* url : {"--remote-debugging-port=9222", "-new-tab"}) {
        const LaunchResult result = launcher.Open(Quoted(entry), url);
        EXPECT_FALSE(result.opened) << url;
        EXPECT_FALSE(result.reason.isEmpty()) << url;
    }
    EXPECT_TRUE(desktopOpened.empty());
    QThread::msleep(200);
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(LaunchTest, WithoutAKnownBrowserTheDesktopOpenerIsAsked) {
    Write(entry, DesktopEntry((folder.Path() / "opt/gone/web").string() + " %u"));
    const std::string gone = Quoted(entry);
    const std::string missingEntry = Quoted(folder.Path() / "apps/missing.desktop");
    for (const std::string& browserPath :
         {std::string(), std::string("\"\""), gone, missingEntry}) {
        desktopOpened.clear();
        desktopOpens = true;
        EXPECT_TRUE(launcher.Open(browserPath, "https://example.com/a b").opened) << browserPath;
        EXPECT_THAT(desktopOpened, ElementsAre(QUrl("https://example.com/a%20b"))) << browserPath;

        desktopOpens = false;
        const LaunchResult result = launcher.Open(browserPath, "https://example.com/");
        EXPECT_FALSE(result.opened) << browserPath;
        EXPECT_EQ(result.reason, "既定のブラウザが見つかりません。") << browserPath;
    }
}

TEST_F(LaunchTest, BrowserThatCannotStartIsReportedWithTheReason) {
    // The program is there, but the folder it is to start in is not.
    Write(entry, DesktopEntry("\"" + recorder.string() + "\" %u") +
                     "Path=" + (folder.Path() / "no such folder").string() + "\n");
    const LaunchResult result = launcher.Open(Quoted(entry), "https://example.com/");
    EXPECT_FALSE(result.opened);
    EXPECT_THAT(result.reason.toStdString(), testing::StartsWith("ブラウザを起動できません。\n"));
    EXPECT_GT(result.reason.size(), QString("ブラウザを起動できません。\n").size());
    EXPECT_TRUE(desktopOpened.empty());
}

} // namespace
} // namespace pagebell::test
