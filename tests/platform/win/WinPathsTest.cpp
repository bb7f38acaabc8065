#include "platform/win/WinPaths.h"

#include "ShellTestFolder.h"

#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

TEST(WinPaths, DataFolderIsTheProgramsOwnWhereItTakesFilesElseAppData) {
    ShellTestFolder program(L"Pagebell 天気");
    ShellTestFolder appData(L"AppData");
    EXPECT_EQ(DataFolderFor(program.Path(), appData.Path()), program.Path());
    // The look at the folder leaves nothing behind.
    EXPECT_TRUE(fs::is_empty(program.Path()));

    // A folder that takes no files: here one that is not there.
    const fs::path gone = program.Path() / L"gone";
    EXPECT_EQ(DataFolderFor(gone, appData.Path()), appData.Path() / L"Pagebell");
    EXPECT_TRUE(fs::is_directory(appData.Path() / L"Pagebell"));
    EXPECT_FALSE(fs::exists(gone));
}

TEST(WinPaths, ExecutableIsThisProgramAndItsFoldersAreTheShells) {
    const WinPaths paths;
    EXPECT_TRUE(paths.ExecutablePath().is_absolute());
    EXPECT_EQ(paths.ExecutablePath().filename(), L"win_shell_tests.exe");
    EXPECT_TRUE(fs::is_directory(paths.StartupFolder()));
    EXPECT_TRUE(fs::is_directory(paths.TempFolder()));
}

} // namespace
} // namespace pagebell::test
