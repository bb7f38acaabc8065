#include "forms/Kanban.h"
#include "platform/linux/ProcessLauncher.h"
#include "platform/linux/XdgAssociations.h"
#include "shell/AppFixture.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

// Points every XDG variable into the fixture's temporary tree for one test.
class XdgHome {
public:
    explicit XdgHome(const fs::path& root) : root_(root) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS",
                                 "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP", "PATH"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        Set("HOME", root / "home");
        Set("XDG_CONFIG_HOME", root / "home/.config");
        Set("XDG_DATA_HOME", root / "home/.local/share");
        Set("XDG_CONFIG_DIRS", root / "etc/xdg");
        Set("XDG_DATA_DIRS", root / "usr/share");
        ::unsetenv("XDG_CURRENT_DESKTOP");
        fs::create_directories(root / "home/.config");
        fs::create_directories(root / "home/.local/share/applications");
        fs::create_directories(root / "usr/share/applications");
    }
    ~XdgHome() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    static void Set(const char* name, const fs::path& value) { ::setenv(name, value.c_str(), 1); }

    // An executable file that stands for a browser.
    fs::path Program(const fs::path& relative) const {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    void DesktopEntry(const std::string& id, const std::string& exec) const {
        std::ofstream(root_ / "home/.local/share/applications" / id)
            << "[Desktop Entry]\nType=Application\nName=" << id << "\nExec=" << exec << "\n";
    }
    void MimeApps(const std::string& body) const {
        std::ofstream(root_ / "home/.config/mimeapps.list") << body;
    }

private:
    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class FindBrowserTest : public testing::Test, public AppFixture {
protected:
    std::string FoundBrowserPath() {
        Start();
        XdgAssociations real;
        Services services = app->Context().services;
        TApp context{Services{services.clock, services.dialogs, services.launcher, services.pump,
                              services.paths, services.tray, real}};
        context.frmTop = app->Context().frmTop;
        TfrmKanban banner(context);
        banner.FindBrowser();
        return Top().BrowserPath;
    }

    XdgHome xdg{folder.Path()};
};

TEST_F(FindBrowserTest, DefaultHttpsHandlerIsFoundWithItsAbsolutePathInQuotes) {
    const fs::path browser = xdg.Program("opt/web/fake-browser");
    const fs::path editor = xdg.Program("opt/edit/editor");
    xdg.DesktopEntry("fake-browser.desktop", browser.string() + " %u");
    xdg.DesktopEntry("editor.desktop", editor.string() + " %f");
    xdg.MimeApps("[Default Applications]\ntext/html=editor.desktop\n"
                 "x-scheme-handler/https=fake-browser.desktop;\n");
    EXPECT_EQ(FoundBrowserPath(), "\"" + browser.string() + "\"");
    EXPECT_EQ(ReadFile(paths.TempFolder() / "dummy.html"), "dummy\r\n");
}

TEST_F(FindBrowserTest, PathWithBlanksIsKeptWhole) {
    const fs::path browser = xdg.Program("opt/My Browser/browse");
    xdg.DesktopEntry("my.desktop", "\"" + browser.string() + "\" --new-window %U");
    xdg.MimeApps("[Default Applications]\ntext/html=my.desktop\n");
    EXPECT_EQ(FoundBrowserPath(), "\"" + browser.string() + "\"");
}

TEST_F(FindBrowserTest, ProgramNamedWithoutFolderIsSearchedOnThePath) {
    const fs::path browser = xdg.Program("bin/webby");
    XdgHome::Set("PATH", folder.Path() / "bin");
    xdg.DesktopEntry("webby.desktop", "webby %u");
    xdg.MimeApps("[Added Associations]\nx-scheme-handler/https=missing.desktop;webby.desktop\n");
    EXPECT_EQ(FoundBrowserPath(), "\"" + browser.string() + "\"");
}

TEST_F(FindBrowserTest, NoBrowserGivesTwoQuotes) {
    xdg.MimeApps("[Default Applications]\nimage/png=viewer.desktop\n");
    EXPECT_EQ(FoundBrowserPath(), "\"\"");
}

TEST_F(FindBrowserTest, UnwritableProbeFileIsAnErrorAndLeavesThePathEmpty) {
    Start();
    fs::remove_all(paths.TempFolder());
    std::ofstream(paths.TempFolder()) << "a file where the folder should be";
    EXPECT_THROW(app->Context().frmKanban->FindBrowser(), std::exception);
    EXPECT_EQ(Top().BrowserPath, "");
}

TEST(DesktopExec, ProgramIsTheFirstWordUnquoted) {
    const std::pair<const char*, const char*> cases[] = {
        {"firefox %u", "firefox"},
        {"/usr/bin/chromium --new-window %U", "/usr/bin/chromium"},
        {"\"/opt/My Browser/run\" %u", "/opt/My Browser/run"},
        {"\"/opt/a\\\"b\" %u", "/opt/a\"b"},
        {"\"/opt/unclosed %u", ""},
        {"%u", ""},
        {"", ""},
    };
    for (const auto& [exec, program] : cases) {
        EXPECT_EQ(ProgramOfExec(exec), program) << exec;
    }
}

TEST(Launching, AddressIsOneArgumentAndNeverAnOption) {
    struct Case {
        const char* browserPath;
        const char* url;
        const char* program;
        QStringList arguments;
    };
    const Case cases[] = {
        {"\"/usr/bin/web\"",
         "http://a.example/?q=1 2;rm -rf",
         "/usr/bin/web",
         {"http://a.example/?q=1 2;rm -rf"}},
        {"\"/opt/My Browser/web\"",
         "https://b.example/",
         "/opt/My Browser/web",
         {"https://b.example/"}},
        {"\"/usr/bin/web\"", "", "/usr/bin/web", {}},
        {"\"/usr/bin/web\"", "--remote-debugging-port=9222", "", {}},
        {"\"/usr/bin/web\"", "-new-tab", "", {}},
        {"\"\"", "http://a.example/", "", {}},
        {"", "http://a.example/", "", {}},
    };
    for (const Case& c : cases) {
        const LaunchCommand command = MakeLaunchCommand(c.browserPath, c.url);
        EXPECT_EQ(command.program, c.program) << c.url;
        EXPECT_EQ(command.arguments, c.arguments) << c.url;
    }
}

TEST_F(FindBrowserTest, BannerTickFindsTheBrowserOnEveryRunAndStopsItsTimer) {
    associations.program = "/usr/bin/fake";
    Start();
    TfrmKanban& banner = *app->Context().frmKanban;
    EXPECT_TRUE(banner.Timer1->isActive());
    EXPECT_EQ(banner.Timer1->interval(), 1000);
    banner.Timer1Timer();
    EXPECT_FALSE(banner.Timer1->isActive());
    EXPECT_EQ(Top().BrowserPath, "\"/usr/bin/fake\"");
    ASSERT_EQ(associations.asked.size(), 1u);
    EXPECT_EQ(associations.asked[0], paths.TempFolder() / "dummy.html");
}

} // namespace
} // namespace pagebell::test
