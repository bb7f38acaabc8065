#include "platform/linux/DesktopEntry.h"

#include "fakes/DesktopFileValidator.h"
#include "fakes/EntryLine.h"
#include "fakes/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

struct Program {
    const char* name;
    const char* path;
    // As the TryExec line holds it: a plain string, not quoted as a word of the Exec line is.
    const char* tryExec;
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class DesktopEntryTryExec : public testing::TestWithParam<Program> {
protected:
    test::TempFolder folder;
};

// A session looks for the TryExec program before it starts an entry, so the key names the
// program that the Exec line starts, and a session passes over the entry once it is gone.
TEST_P(DesktopEntryTryExec, NamesTheProgramTheEntryStarts) {
    const fs::path file = folder.Path() / "Pagebell.desktop";
    DesktopEntryLink link;
    ShellLinkFields fields;
    fields.path = GetParam().path;
    fields.arguments = "--quiet";
    ASSERT_EQ(link.Save(file, fields).code, 0);
    EXPECT_EQ(test::EntryLine(file, "TryExec"), GetParam().tryExec);
    test::ExpectValidDesktopEntry(file);
    const std::optional<ShellLinkFields> read = link.Load(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DesktopEntryTryExec,
    testing::Values(Program{"Plain", "/usr/bin/pagebell", "/usr/bin/pagebell"},
                    Program{"Blanks", "/opt/My Apps/page bell", "/opt/My Apps/page bell"},
                    Program{"ExecSpecials", "/opt/100%/$x/\"q\"/pb", "/opt/100%/$x/\"q\"/pb"},
                    Program{"Backslash", "/opt/a\\b/pb", "/opt/a\\\\b/pb"},
                    Program{"Japanese", "/opt/ページベル/起動", "/opt/ページベル/起動"},
                    Program{"NoneWithoutAProgram", "", "(missing)"}),
    [](const testing::TestParamInfo<Program>& row) { return row.param.name; });

// The entry shows the program with the icon that its installed menu entry names.
TEST(DesktopEntryIcon, ProgramIconIsTheInstalledIconName) {
    test::TempFolder folder;
    DesktopEntryLink link;
    ShellLinkFields fields;
    fields.path = "/opt/pagebell/pagebell";
    fields.iconLocation = link.ProgramIcon(fields.path);
    EXPECT_EQ(fields.iconLocation, "org.pagebell.Pagebell");
    const fs::path file = folder.Path() / "Pagebell.desktop";
    ASSERT_EQ(link.Save(file, fields).code, 0);
    EXPECT_EQ(test::EntryLine(file, "Icon"), "org.pagebell.Pagebell");
    test::ExpectValidDesktopEntry(file);
}

} // namespace
} // namespace pagebell
