// The desktop's web browser as the helper finds it for the program: the handler of https
// addresses, then http, then text/html, from the user's mimeapps.list and desktop entries; on
// Xfce, first the browser that Xfce's preferred applications name.
#include "platform/IsolatedDesktop.h"
#include "platform/PrivateSessionBus.h"
#include "platform/linux/XdgAssociations.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#ifndef PAGEBELL_OPENER
#error "PAGEBELL_OPENER must name the helper that finds the browser"
#endif
#ifndef APPLICATION_SERVICE_STUB
#error "APPLICATION_SERVICE_STUB must name the stand-in D-Bus service"
#endif

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

// One row: the text is written as the user's mimeapps.list before the helper is asked, and the
// answer is compared with the path of the named entry in the applications folder.
struct DefaultCase {
    const char* name;
    // The whole file, group header included; nothing is added to it when it is written.
    const char* mimeapps;
    const char* expected; // the entry found, or "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the row's name instead of the struct's raw bytes.
void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture for each row, so each one starts with its own desktop and the
// same four entries, and only mimeapps.list differs.
class DefaultBrowser : public testing::TestWithParam<DefaultCase> {
protected:
    DefaultBrowser() {
        // The blank in the folder name is deliberate: the entries below must quote the program,
        // and the helper has to read that quoting to find it.
        const fs::path web = WriteScript(desktop.Root() / "opt/My Browser/web", "#!/bin/sh\n");
        const fs::path edit = WriteScript(desktop.Root() / "opt/edit/edit", "#!/bin/sh\n");
        // Here the program comes after env and an assignment, so the first word of the Exec line
        // is not the browser itself.
        desktop.InstallEntry("web.desktop", "env GDK_BACKEND=x11 \"" + web.string() + "\" %u");
        desktop.InstallEntry("plain-web.desktop", "\"" + web.string() + "\" --new-window %U");
        // %f takes local files only, where %u and %U take addresses. That field code is what makes
        // this handler no browser.
        desktop.InstallEntry("editor.desktop", edit.string() + " %f");
        // No script is written at this path, so the entry exists while its program does not.
        desktop.InstallEntry("gone.desktop", (desktop.Root() / "opt/gone/web").string() + " %u");
    }

    IsolatedDesktop desktop;
};

TEST_P(DefaultBrowser, IsTheHandlerOfWebAddresses) {
    WriteFile(desktop.Root() / "home/.config/mimeapps.list", GetParam().mimeapps);
    // An empty name needs its own branch: appending "" to a path leaves the folder with a trailing
    // separator, which would not equal the empty path returned when no browser is found.
    const fs::path expected =
        *GetParam().expected ? desktop.Applications() / GetParam().expected : fs::path();
    EXPECT_EQ(XdgAssociations(PAGEBELL_OPENER).FindWebBrowser(), expected);
}

// The first row lists text/html before https, so the order of lines in the file cannot explain the
// result. In the row with the missing program, https leads to gone.desktop, which is passed over,
// and the http line then gives web.desktop. Row names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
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

// Without its helper the program knows no browser, and says so by an empty answer.
TEST(DefaultBrowserWithoutHelper, IsNone) {
    const IsolatedDesktop desktop;
    EXPECT_EQ(XdgAssociations(desktop.Root() / "no such helper").FindWebBrowser(), fs::path());
}

// The variables by which xdg-settings tells the desktop.
const char* const kSessionVariables[] = {
    "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION",
    "KDE_FULL_SESSION",
    "GNOME_DESKTOP_SESSION_ID",
    "MATE_DESKTOP_SESSION_ID",
    "LXQT_SESSION_CONFIG",
    "DESKTOP",
};

struct Variable {
    const char* name;
    const char* value; // nullptr: unset
};

// Unsets the session variables and sets those given, until the object goes.
class SessionVariables {
public:
    // Clears first, so that the desktop on which the tests run cannot decide a case. A variable
    // outside the list, such as XDG_CONFIG_HOME, is touched only when a row gives it.
    explicit SessionVariables(const std::vector<Variable>& set) {
        for (const char* name : kSessionVariables) {
            Put(name, nullptr);
        }
        for (const Variable& variable : set) {
            Put(variable.name, variable.value);
        }
    }
    ~SessionVariables() {
        // Newest first, because a name can be saved twice. If XDG_CURRENT_DESKTOP was GNOME,
        // clearing it saves "GNOME" and setting XFCE then saves "unset"; undone backwards, it ends
        // as GNOME, while undone forwards it would end unset.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    // A copy would put the old values back a second time, perhaps over later changes.
    SessionVariables(const SessionVariables&) = delete;
    SessionVariables& operator=(const SessionVariables&) = delete;

private:
    // Each change must go through here, since the destructor restores only what was recorded.
    void Put(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The text is copied before the change, as setenv and unsetenv may invalidate the pointer
        // from getenv. An unset variable is kept apart from one set to an empty string.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    // One record for each change, in order, not one for each name.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Browsers installed for the Xfce cases; GIO's handler of https is always web.desktop.
class XfceDesktop {
public:
    XfceDesktop() {
        const fs::path web = WriteScript(desktop.Root() / "opt/web/web", "#!/bin/sh\n");
        const fs::path edit = WriteScript(desktop.Root() / "opt/edit/edit", "#!/bin/sh\n");
        // These entries all start the same script, so only their file names tell them apart. The
        // two odd names are really installed, so a refusal is due to the name and not to a missing
        // entry.
        for (const char* entry : {"web.desktop", "chosen.desktop", "other.desktop",
                                  "my browser.desktop", "-chosen.desktop"}) {
            desktop.InstallEntry(entry, web.string() + " %u");
        }
        desktop.InstallEntry("editor.desktop", edit.string() + " %f");
        // With GIO's answer fixed, any result other than web.desktop must have come from a
        // helpers.rc.
        desktop.SetDefaults("x-scheme-handler/https=web.desktop\n");
    }

    void WriteUserHelpers(const std::string& text) const {
        WriteFile(desktop.Root() / "home/.config/xfce4/helpers.rc", text);
    }
    void WriteSystemHelpers(const std::string& text) const {
        WriteFile(desktop.Root() / "etc/xdg/xfce4/helpers.rc", text);
    }
    // Asks afresh on each call, so a test can change the session between two calls and compare the
    // answers.
    fs::path Found() const { return XdgAssociations(PAGEBELL_OPENER).FindWebBrowser(); }
    fs::path Entry(const char* file) const { return desktop.Applications() / file; }

    IsolatedDesktop desktop;
};

struct XfceCase {
    const char* name;
    // Set on top of a cleared session; an empty list leaves nothing that points to Xfce.
    std::vector<Variable> session;
    const char* userHelpers;   // ~/.config/xfce4/helpers.rc, nullptr: none
    const char* systemHelpers; // in XDG_CONFIG_DIRS, nullptr: none
    // An entry's file name, never empty: web.desktop means that the choice fell to GIO.
    const char* expected;
};

void PrintTo(const XfceCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultBrowserOnXfce : public testing::TestWithParam<XfceCase> {};

TEST_P(DefaultBrowserOnXfce, IsThePreferredApplicationThenGiosHandler) {
    // Built before the session variables, so a row's values have the last word over the
    // environment, and destroyed after those variables are restored.
    const XfceDesktop xfce;
    const SessionVariables session(GetParam().session);
    // A null pointer leaves the file absent, which is a different case from a file that names no
    // browser.
    if (GetParam().userHelpers) {
        xfce.WriteUserHelpers(GetParam().userHelpers);
    }
    if (GetParam().systemHelpers) {
        xfce.WriteSystemHelpers(GetParam().systemHelpers);
    }
    EXPECT_EQ(xfce.Found(), xfce.Entry(GetParam().expected));
}

// Has a group header and a second key, while other rows give a bare WebBrowser line; both forms
// are read.
const char* const kChosen = "[Configuration]\nWebBrowser=chosen\nMailReader=thunderbird\n";
const std::vector<Variable> kXfce = {{"XDG_CURRENT_DESKTOP", "XFCE"}};

// Where web.desktop is expected despite kChosen, chosen.desktop is installed and would be found if
// the file counted. In the row with custom-WebBrowser, the system file names other, yet the answer
// is web.desktop: the first file that names a browser settles the matter, even when the name leads
// nowhere.
INSTANTIATE_TEST_SUITE_P(
    Sessions, DefaultBrowserOnXfce,
    testing::Values(
        // How the desktop is told to be Xfce: xdg-settings takes XDG_CURRENT_DESKTOP=XFCE
        // alone, and otherwise the older variables.
        XfceCase{"CurrentDesktopXfce", kXfce, kChosen, nullptr, "chosen.desktop"},
        XfceCase{"SessionXfce", {{"DESKTOP_SESSION", "xfce"}}, kChosen, nullptr, "chosen.desktop"},
        XfceCase{
            "SessionXfce4", {{"DESKTOP_SESSION", "xfce4"}}, kChosen, nullptr, "chosen.desktop"},
        XfceCase{"SessionXfceSession",
                 {{"DESKTOP_SESSION", "Xfce Session"}},
                 kChosen,
                 nullptr,
                 "chosen.desktop"},
        XfceCase{"DesktopListHoldingXfceIsNotXfce",
                 {{"XDG_CURRENT_DESKTOP", "X-Cinnamon:XFCE"}},
                 kChosen,
                 nullptr,
                 "web.desktop"},
        XfceCase{"LowerCaseXfceIsNotXfce",
                 {{"XDG_CURRENT_DESKTOP", "xfce"}},
                 kChosen,
                 nullptr,
                 "web.desktop"},
        XfceCase{"UnknownDesktopLeavesItToTheSession",
                 {{"XDG_CURRENT_DESKTOP", "X-Cinnamon:XFCE"}, {"DESKTOP_SESSION", "xfce"}},
                 kChosen,
                 nullptr,
                 "chosen.desktop"},
        XfceCase{"KnownDesktopOverridesTheSession",
                 {{"XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"}, {"DESKTOP_SESSION", "xfce"}},
                 kChosen,
                 nullptr,
                 "web.desktop"},
        XfceCase{"OtherDesktopsVariableOverridesTheSession",
                 {{"KDE_FULL_SESSION", "true"}, {"DESKTOP_SESSION", "xfce"}},
                 kChosen,
                 nullptr,
                 "web.desktop"},
        XfceCase{"NotXfceWithHelpersFile", {}, kChosen, kChosen, "web.desktop"},
        // Which helpers.rc counts.
        XfceCase{"UsersFileOverSystemFile", kXfce, kChosen, "WebBrowser=other\n", "chosen.desktop"},
        XfceCase{"SystemFileWhenUsersNamesNoBrowser", kXfce, "TerminalEmulator=xfce4-terminal\n",
                 "WebBrowser=other\n", "other.desktop"},
        XfceCase{"UsersFileInHomeConfigWithoutXdgConfigHome",
                 {{"XDG_CURRENT_DESKTOP", "XFCE"}, {"XDG_CONFIG_HOME", nullptr}},
                 kChosen,
                 "WebBrowser=other\n",
                 "chosen.desktop"},
        XfceCase{"NoHelpersFile", kXfce, nullptr, nullptr, "web.desktop"},
        // A name that is no installed browser's entry leaves it to GIO, not to the next file.
        XfceCase{"XfcesOwnHelperName", kXfce, "WebBrowser=custom-WebBrowser\n",
                 "WebBrowser=other\n", "web.desktop"},
        XfceCase{"EntryThatTakesOnlyFiles", kXfce, "WebBrowser=editor\n", nullptr, "web.desktop"},
        // Names that GIO would find but that are no desktop file id.
        XfceCase{"NameWithBlank", kXfce, "WebBrowser=my browser\n", nullptr, "web.desktop"},
        XfceCase{"NameLikeAnOption", kXfce, "WebBrowser=-chosen\n", nullptr, "web.desktop"}),
    [](const testing::TestParamInfo<XfceCase>& row) { return row.param.name; });

// With DESKTOP_SESSION=xfce alone, xdg-settings asks the session bus whether GNOME's session
// manager runs, and if so the desktop is GNOME.
TEST(DefaultBrowserOnXfceSession, IsGiosHandlerWhileGnomesSessionManagerRuns) {
    XfceDesktop xfce;
    const SessionVariables session(std::vector<Variable>{{"DESKTOP_SESSION", "xfce"}});
    xfce.WriteUserHelpers(kChosen);
    // A bus of its own keeps the answer independent of any session manager running on the tester's
    // real session bus.
    const PrivateSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon could not be started";
    xfce.desktop.UseSessionBus(bus.Address().toStdString());
    // The baseline: the same files, variables and bus as in the second query below, so only the
    // manager's name on the bus can account for the change.
    EXPECT_EQ(xfce.Found(), xfce.Entry("chosen.desktop")) << "without a session manager";

    QProcess manager;
    manager.start(APPLICATION_SERVICE_STUB,
                  {"org.gnome.SessionManager", "reply",
                   QString::fromStdString((xfce.desktop.Root() / "unused").string())});
    // Wait until the stub reports ready; asked sooner, the helper might still find no manager and
    // answer chosen.desktop. The wait also ends the test if the stub fails to start or stays
    // silent for ten seconds.
    ASSERT_TRUE(manager.waitForReadyRead(10000) && manager.readLine().startsWith("ready"))
        << "the stand-in session manager did not take its name";
    EXPECT_EQ(xfce.Found(), xfce.Entry("web.desktop"));
    manager.kill();
    // Reaps the killed process, so that the QProcess is not destroyed while its program still
    // runs.
    manager.waitForFinished();
}

} // namespace
} // namespace pagebell::test
