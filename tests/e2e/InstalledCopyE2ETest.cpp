// Where the real program keeps url.dat: a copy unpacked in a folder of its own keeps it beside
// itself, a copy installed by `cmake --install` (with its menu entry) in $XDG_DATA_HOME/pagebell.
#include "e2e/DesktopSession.h"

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
    const char* name;
    bool installed;
};

void PrintTo(const Copy& copy, std::ostream* out) {
    *out << copy.name;
}

class WhereUrlDatLives : public testing::TestWithParam<Copy> {};

TEST_P(WhereUrlDatLives, AfterTheFirstRun) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    fs::path program = desktop.ProgramFolder() / "pagebell";
    if (GetParam().installed) {
        const QString prefix = QString::fromStdString((desktop.Root() / "usr").string());
        const QString installed = desktop.Run(
            PAGEBELL_CMAKE, {"--install", PAGEBELL_BUILD_DIR, "--prefix", prefix}, 60000);
        program = desktop.Root() / "usr/bin/pagebell";
        ASSERT_TRUE(fs::exists(program)) << installed.toStdString();
    }
    QProcess& started = desktop.StartProgramAt(QString::fromStdString(program.string()));
    ASSERT_FALSE(desktop.WaitForTrayIcon().isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(Terminate(started));

    const fs::path beside = program.parent_path() / "url.dat";
    const fs::path dataHome = desktop.Root() / "home/.local/share/pagebell/url.dat";
    EXPECT_EQ(fs::exists(beside), !GetParam().installed);
    EXPECT_EQ(fs::exists(dataHome), GetParam().installed);
}

INSTANTIATE_TEST_SUITE_P(Copies, WhereUrlDatLives,
                         testing::Values(Copy{"Unpacked", false}, Copy{"Installed", true}),
                         [](const auto& copy) { return std::string(copy.param.name); });

} // namespace
} // namespace pagebell::e2e
