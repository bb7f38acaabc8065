#include "platform/linux/DesktopEntry.h"

#include "fakes/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

struct HandWritten {
    const char* name;
    const char* exec;
    const char* path;
    const char* arguments;
};

void PrintTo(const HandWritten& entry, std::ostream* out) {
    *out << entry.name;
}

class DesktopEntryRoundTrip : public testing::TestWithParam<HandWritten> {
protected:
    test::TempFolder folder;
};

// An entry written by hand reads as a program and its arguments; saved and read again it gives
// the same fields back.
TEST_P(DesktopEntryRoundTrip, SavedEntryReadsBackAsItWasRead) {
    const fs::path file = folder.Path() / "hand.desktop";
    std::ofstream(file, std::ios::binary)
        << "[Desktop Entry]\nType=Application\nName=hand\nExec=" << GetParam().exec << "\n";
    DesktopEntryLink link;
    const std::optional<ShellLinkFields> read = link.Load(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path, GetParam().path);
    EXPECT_EQ(read->arguments, GetParam().arguments);

    const fs::path copy = folder.Path() / "copy.desktop";
    ASSERT_EQ(link.Save(copy, *read).code, 0);
    const std::optional<ShellLinkFields> again = link.Load(copy);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->path, read->path);
    EXPECT_EQ(again->arguments, read->arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DesktopEntryRoundTrip,
    testing::Values(HandWritten{"ProgramOnly", "/usr/bin/x", "/usr/bin/x", ""},
                    HandWritten{"Arguments", "x -a 'b c' d\\ e", "x", "-a b c d e"},
                    HandWritten{"EmptyProgramWord", "\"\" b", "", "b"},
                    HandWritten{"EmptyArgumentWord", "x \"\"", "x", ""},
                    HandWritten{"Percents", "x %u %%d", "x", "%u %d"}),
    [](const testing::TestParamInfo<HandWritten>& row) { return row.param.name; });

} // namespace
} // namespace pagebell
