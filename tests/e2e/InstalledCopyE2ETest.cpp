// Where the real program keeps url.dat: a copy unpacked in a folder of its own keeps it beside
// itself; a copy installed by `cmake --install` (with its menu entry), and the program run in
// its build folder as scripts/run starts it, in $XDG_DATA_HOME/pagebell.
// The installed copy opens pages through the helper installed with it.
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef PAGEBELL_CMAKE
#error "PAGEBELL_CMAKE must name cmake, which installs the program"
#endif
#ifndef PAGEBELL_BUILD_DIR
#error "PAGEBELL_BUILD_DIR must name the build folder to install from"
#endif

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Copy {
    enum class Where { kUnpacked, kInstalled, kBuildFolder };
    const char* name;
    Where where;
};

void PrintTo(const Copy& copy, std::ostream* out) {
    *out << copy.name;
}

// Installs the build into the session's usr folder; the installed program, or nothing.
fs::path Install(DesktopSession& desktop) {
    const QString prefix = QString::fromStdString((desktop.Root() / "usr").string());
    const QString installed =
        desktop.Run(PAGEBELL_CMAKE, {"--install", PAGEBELL_BUILD_DIR, "--prefix", prefix}, 60000);
    const fs::path program = desktop.Root() / "usr/bin/pagebell";
    EXPECT_TRUE(fs::exists(program)) << installed.toStdString();
    return fs::exists(program) ? program : fs::path();
}

class WhereUrlDatLives : public testing::TestWithParam<Copy> {};

TEST_P(WhereUrlDatLives, AfterTheFirstRun) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    fs::path program = desktop.ProgramFolder() / "pagebell";
    if (GetParam().where == Copy::Where::kInstalled) {
        program = Install(desktop);
        ASSERT_FALSE(program.empty());
    } else if (GetParam().where == Copy::Where::kBuildFolder) {
        program = fs::path(PAGEBELL_BUILD_DIR) / "pagebell";
    }
    const fs::path beside = program.parent_path() / "url.dat";
    std::error_code none;
    const auto besideBefore = fs::last_write_time(beside, none);
    QProcess& started = desktop.StartProgramAt(QString::fromStdString(program.string()));
    ASSERT_FALSE(desktop.WaitForTrayIcon().isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(Terminate(started));

    const fs::path dataHome = desktop.Root() / "home/.local/share/pagebell/url.dat";
    const bool keptBeside = GetParam().where == Copy::Where::kUnpacked;
    EXPECT_EQ(fs::exists(dataHome), !keptBeside);
    if (keptBeside) {
        EXPECT_TRUE(fs::exists(beside));
    } else {
        // A build folder may hold a url.dat of its own from before: it is left as it was.
        std::error_code after;
        EXPECT_EQ(fs::last_write_time(beside, after), besideBefore) << beside;
        EXPECT_EQ(after.operator bool(), none.operator bool()) << beside;
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, WhereUrlDatLives,
                         testing::Values(Copy{"Unpacked", Copy::Where::kUnpacked},
                                         Copy{"Installed", Copy::Where::kInstalled},
                                         Copy{"RunInItsBuildFolder", Copy::Where::kBuildFolder}),
                         [](const auto& copy) { return std::string(copy.param.name); });

TEST(InstalledCopy, OpensADuePageThroughTheHelperInstalledWithIt) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    const FakeBrowser browser{desktop};
    const fs::path program = Install(desktop);
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(fs::exists(program.parent_path() / "pagebell-open"));
    const fs::path data = desktop.Root() / "home/.local/share/pagebell";
    fs::create_directories(data);
    WriteDueEntry(data / "url.dat", "due", "https://example.com/installed");
    QProcess& started = desktop.StartProgramAt(QString::fromStdString(program.string()));
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 30s))
        << "the due page did not open: " << desktop.ProgramLog(started).toStdString();
    EXPECT_THAT(browser.Calls(),
                testing::ElementsAre(testing::ElementsAre("https://example.com/installed")));
    ASSERT_TRUE(Terminate(started));
}

} // namespace
} // namespace pagebell::e2e
