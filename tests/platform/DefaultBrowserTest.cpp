// The desktop's web browser as the helper finds it for the program: the handler of https
// addresses, then http, then text/html, from the user's mimeapps.list and desktop entries.
#include "platform/IsolatedDesktop.h"
#include "platform/linux/XdgAssociations.h"

#include <gtest/gtest.h>

#ifndef PAGEBELL_OPENER
#error "PAGEBELL_OPENER must name the helper that finds the browser"
#endif

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

// One row: the text of the user's mimeapps.list and the desktop entry that has to come out of it.
struct DefaultCase {
    const char* name;
    const char* mimeapps;
    const char* expected; // the entry found, or "" for none
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultBrowser : public testing::TestWithParam<DefaultCase> {
protected:
    // Installs the same four entries for each case. Two take addresses (%u, %U) and share one
    // program, whose folder has a blank in its name, so the Exec line quotes it; one of them
    // starts it through env. The editor takes only files (%f).
    DefaultBrowser() {
        const fs::path web = WriteScript(desktop.Root() / "opt/My Browser/web", "#!/bin/sh\n");
        const fs::path edit = WriteScript(desktop.Root() / "opt/edit/edit", "#!/bin/sh\n");
        desktop.InstallEntry("web.desktop", "env GDK_BACKEND=x11 \"" + web.string() + "\" %u");
        desktop.InstallEntry("plain-web.desktop", "\"" + web.string() + "\" --new-window %U");
        desktop.InstallEntry("editor.desktop", edit.string() + " %f");
        // No script is written at this path, so the entry exists while its program does not.
        desktop.InstallEntry("gone.desktop", (desktop.Root() / "opt/gone/web").string() + " %u");
    }

    IsolatedDesktop desktop;
};

TEST_P(DefaultBrowser, IsTheHandlerOfWebAddresses) {
    WriteFile(desktop.Root() / "home/.config/mimeapps.list", GetParam().mimeapps);
    // An empty expectation stands for an empty path, not for the applications folder itself.
    const fs::path expected =
        *GetParam().expected ? desktop.Applications() / GetParam().expected : fs::path();
    EXPECT_EQ(XdgAssociations(PAGEBELL_OPENER).FindWebBrowser(), expected);
}

// The first case lists text/html before https, so file order alone would give the editor. In the
// case of the missing program, https names gone.desktop, so the search goes on to http and gives
// web.desktop.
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
    // The path lies in a fresh desktop folder where nothing of that name was made.
    EXPECT_EQ(XdgAssociations(desktop.Root() / "no such helper").FindWebBrowser(), fs::path());
}

} // namespace
} // namespace pagebell::test
