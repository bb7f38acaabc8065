// The program asks the desktop for its web browser; the lookup and the launch themselves are
// tested in tests/platform (DefaultBrowserTest, ProcessLauncherTest).
#include "forms/Kanban.h"
#include "shell/AppFixture.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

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

} // namespace
} // namespace pagebell::test
