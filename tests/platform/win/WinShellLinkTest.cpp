/*
 * Saves shortcuts with WinShellLink, loads them back and compares the fields, then checks what is
 * left on disk when a save replaces a file or fails. Program supplies fields whose target really
 * exists, and the fixture keeps the shortcuts and those programs in separate folders, so a listing
 * of the shortcut folder shows just what Save left there. Failures are told apart by code: one for
 * text a shortcut cannot hold, one for a file that could not be written.
 */
#include "platform/win/WinShellLink.h"

#include "platform/win/WideText.h"

#include "ShellTestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace pagebell::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

std::string Utf8(const std::filesystem::path& path) {
    return Utf8FromWide(path.wstring());
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of a directory listing is unspecified, so the tests compare it only where one entry is
// expected.
std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path().filename());
    }
    return entries;
}

void ExpectSameFields(const ShellLinkFields& read, const ShellLinkFields& written) {
    EXPECT_EQ(read.path, written.path);
    EXPECT_EQ(read.arguments, written.arguments);
    EXPECT_EQ(read.workingDirectory, written.workingDirectory);
    EXPECT_EQ(read.iconLocation, written.iconLocation);
    EXPECT_EQ(read.iconIndex, written.iconIndex);
    EXPECT_EQ(read.hotkey, written.hotkey);
    EXPECT_EQ(read.showCommand, written.showCommand);
}

// The program installed in `folder`: the shortcut points at a file that exists.
ShellLinkFields Program(const std::string& folder) {
    ShellLinkFields fields;
    fields.path = folder + "\\Pagebell.exe";
    fields.workingDirectory = folder;
    fields.iconLocation = fields.path;
    // Makes the folder and a two-byte file in it; the fields hold UTF-8, which is widened before
    // it is used as a path.
    std::filesystem::create_directories(WideFromUtf8(folder));
    std::ofstream(std::filesystem::path(WideFromUtf8(fields.path)), std::ios::binary) << "MZ";
    return fields;
}

class WinShellLinkTest : public testing::Test {
protected:
    // Both names are outside ASCII, so paths in the tests go through the conversion to wide text.
    ShellTestFolder folder{L"\u30b9\u30bf\u30fc\u30c8\u30a2\u30c3\u30d7"};
    ShellTestFolder programs{L"\u30d7\u30ed\u30b0\u30e9\u30e0"};
    WinShellLink link;
    std::filesystem::path File(const std::wstring& name = L"Pagebell.lnk") const {
        return folder.Path() / name;
    }
};

TEST_F(WinShellLinkTest, NamesItsFilesAndTheProgramsIcon) {
    EXPECT_EQ(link.Extension(), ".lnk");
    const std::filesystem::path program = folder.Path() / L"\u5929\u6c17.exe";
    // The program file is never created: its icon is given by the path alone.
    EXPECT_EQ(link.ProgramIcon(program), Utf8(program));
    EXPECT_NE(dynamic_cast<WinShellLink*>(CreateShellLink().get()), nullptr);
}

TEST_F(WinShellLinkTest, ReadsBackEveryFieldItWrote) {
    const std::string base = Utf8(programs.Path());
    struct Case {
        const char* name;
        ShellLinkFields fields;
    };
    ShellLinkFields everything = Program(base + "\\\xE5\xA4\xA9\xE6\xB0\x97 app");
    everything.arguments = "/minimized";
    // The low byte 0x50 is the key P, the high byte 0x06 is Ctrl (2) plus Alt (4).
    everything.hotkey = 0x0650; // Ctrl+Alt+P
    everything.showCommand = 7; // minimised, not active
    everything.iconLocation = base + "\\icons.dll";
    everything.iconIndex = 3;
    ShellLinkFields spaced = Program(base);
    // Spaces, inner quotes and a final backslash must come back exactly as given, with no quoting
    // added.
    spaced.arguments = R"(C:\a folder\ "quoted" \)";
    ShellLinkFields bare;
    // Program is called for its path and for the file it creates; the other fields keep their
    // defaults and must read back so.
    bare.path = Program(base).path;
    const Case cases[] = {{"Everything", everything}, {"SpacedArgument", spaced}, {"Bare", bare}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so anything kept from Everything would show in the
        // two after it.
        const ShellLinkResult written = link.Save(File(), c.fields);
        ASSERT_EQ(written.code, 0) << written.reason;
        const std::optional<ShellLinkFields> read = link.Load(File());
        ASSERT_TRUE(read.has_value());
        ExpectSameFields(*read, c.fields);
    }
}

TEST_F(WinShellLinkTest, ReplacesTheOldFileAndLeavesNothingElse) {
    const std::string base = Utf8(programs.Path());
    ASSERT_EQ(link.Save(File(), Program(base + "\\old")).code, 0);
    ShellLinkFields newer = Program(base + "\\new");
    newer.arguments = "--tray";
    ASSERT_EQ(link.Save(File(), newer).code, 0);
    const std::optional<ShellLinkFields> read = link.Load(File());
    ASSERT_TRUE(read.has_value());
    ExpectSameFields(*read, newer);
    // A single entry shows that no temporary file stays behind after the replacement.
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{L"Pagebell.lnk"});
}

TEST_F(WinShellLinkTest, RefusesTextsItCannotHoldAndKeepsTheOldFile) {
    const std::string base = Utf8(programs.Path());
    ASSERT_EQ(link.Save(File(), Program(base)).code, 0);
    const std::string before = Contents(File());
    // 0x93 cannot begin a UTF-8 character, and C0 AF is an overlong form of the slash, which UTF-8
    // forbids; newline, tab and 0x7F are control characters.
    const struct {
        const char* name;
        std::string ShellLinkFields::*field;
        std::string text;
    } cases[] = {
        {"ControlInPath", &ShellLinkFields::path, base + "\\a\nb.exe"},
        {"NotUtf8Path", &ShellLinkFields::path, base + "\\\x93\x56.exe"},
        {"TabInArguments", &ShellLinkFields::arguments, "a\tb"},
        {"DeleteInFolder", &ShellLinkFields::workingDirectory, base + "\x7F"},
        {"OverlongIcon", &ShellLinkFields::iconLocation, "\xC0\xAF"},
    };
    for (const auto& c : cases) {
        // Starts from good fields each time, so the one replaced through the member pointer is the
        // only cause of the refusal.
        ShellLinkFields fields = Program(base);
        fields.*c.field = c.text;
        const ShellLinkResult result = link.Save(File(), fields);
        EXPECT_EQ(result.code, ShellLink::kUnwritableText) << c.name;
        EXPECT_THAT(result.reason, HasSubstr(Utf8(File()))) << c.name;
    }
    // The shortcut's own name is held to the same rule.
    const ShellLinkResult badName = link.Save(File(L"a\x01z.lnk"), Program(base));
    EXPECT_EQ(badName.code, ShellLink::kUnwritableText);
    EXPECT_EQ(Contents(File()), before);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{L"Pagebell.lnk"});
}

TEST_F(WinShellLinkTest, TellsWhichFileItCouldNotWrite) {
    const std::string base = Utf8(programs.Path());
    // A folder in the file's place: the new shortcut is complete but cannot replace it.
    std::filesystem::create_directory(File(L"Taken.lnk"));
    const struct {
        const char* name;
        std::filesystem::path file;
    } cases[] = {{"NoFolder", folder.Path() / L"gone" / L"Pagebell.lnk"},
                 {"FolderInTheWay", File(L"Taken.lnk")}};
    for (const auto& c : cases) {
        const ShellLinkResult result = link.Save(c.file, Program(base));
        EXPECT_EQ(result.code, ShellLink::kWriteFailed) << c.name;
        const std::string named = "ショートカット「" + Utf8(c.file) + "」を保存できません: ";
        EXPECT_THAT(result.reason, StartsWith(named)) << c.name;
        EXPECT_GT(result.reason.size(), named.size()) << c.name << ": no reason given";
    }
    // The missing folder "gone" was not created by the failed save, and nothing was left beside
    // Taken.lnk.
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{L"Taken.lnk"});
    EXPECT_TRUE(std::filesystem::is_directory(File(L"Taken.lnk")));
}

TEST_F(WinShellLinkTest, ReadsNothingFromWhatIsNoShortcut) {
    // Null contents mean that no file is written, while the empty text still makes a file of zero
    // bytes.
    const struct {
        const char* name;
        std::wstring file;
        const char* contents;
    } cases[] = {{"Empty", L"empty.lnk", ""},
                 {"Text", L"text.lnk", "[InternetShortcut]\r\nURL=https://example.com/\r\n"},
                 {"Missing", L"missing.lnk", nullptr}};
    for (const auto& c : cases) {
        if (c.contents) {
            std::ofstream(File(c.file), std::ios::binary) << c.contents;
        }
        EXPECT_FALSE(link.Load(File(c.file)).has_value()) << c.name;
    }
}

} // namespace
} // namespace pagebell::test
