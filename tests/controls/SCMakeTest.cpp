/*
 * Checks that TSCMake writes a shortcut as a desktop entry file and reads one back, using real
 * files in a temporary folder. CreateLink gives 0 on success, -1 when a needed property is empty
 * and a lower number for other failures; AnalizeLink gives 0 or -1. Most tests fill in an object,
 * write it, then look at the file directly or read it into a second object. Others write a file by
 * hand, to test entries that CreateLink would not produce.
 */
#include "controls/SCMake.h"

#include "fakes/DesktopFileValidator.h"
#include "fakes/EntryLine.h"
#include "fakes/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace pagebell {
namespace {

using test::ExpectValidDesktopEntry;
using test::TempFolder;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before a test reads it. Zero bytes in `bytes` are written too.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts subfolders as well as files, but does not look inside them. The folder must exist, or the
// iterator throws.
std::size_t FilesIn(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

class SCMakeTest : public testing::Test {
protected:
    fs::path Folder() const { return folder.Path(); }

    // What every shortcut needs: a folder, a name and a target.
    static void Complete(TSCMake& link, const fs::path& dir) {
        link.SCDir = dir.string();
        link.SCName = "Pagebell";
        link.LinkPath = "/usr/bin/pagebell";
    }

    // A shortcut file written by hand, with the given extra lines.
    fs::path HandWritten(const std::string& lines, const std::string& name = "hand.desktop") {
        // `lines` lands in the Desktop Entry group, as no other group follows, and each line needs
        // its own line break. A file of the same name is replaced.
        const fs::path file = Folder() / name;
        WriteFile(file, "[Desktop Entry]\nType=Application\nName=hand\nExec=/usr/bin/x\n" + lines);
        return file;
    }

    TempFolder folder;
};

// One set of properties to write and read back. `name` becomes part of the test name, so it must
// be unique and made of letters and digits.
struct RoundTrip {
    const char* name;
    std::string linkPath;
    std::string argument;
    std::string workDir;
    std::string iconPath;
    std::int32_t iconNo;
    WNDSTATE state;
    // Modifiers in the high byte and the key in the low one: 0xC050 is Ctrl+Alt with P.
    std::uint16_t scKey;
};

// GoogleTest calls this to print a case by its name instead of its bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) {
    *out << c.name;
}

class SCMakeRoundTrip : public SCMakeTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(SCMakeRoundTrip, ReadingGivesBackEveryPropertyOfAValidEntry) {
    const RoundTrip& c = GetParam();
    TSCMake written;
    written.SCDir = Folder().string();
    written.SCName = "Pagebell";
    written.LinkPath = c.linkPath;
    written.Argument = c.argument;
    written.WorkDir = c.workDir;
    written.IconPath = c.iconPath;
    written.IconNo = c.iconNo;
    written.SetWndState(c.state);
    written.SetSCKey(c.scKey);
    ASSERT_EQ(written.CreateLink(), 0) << written.LastError();
    EXPECT_EQ(written.LastError(), "");

    const fs::path file = Folder() / "Pagebell.desktop";
    ASSERT_TRUE(fs::is_regular_file(file));
    // Exactly one file, so whatever CreateLink may use on the way has to be gone.
    EXPECT_EQ(FilesIn(Folder()), 1u) << "a temporary file was left behind";
    EXPECT_EQ(test::EntryLine(file, "X-GNOME-Autostart-Delay"), "5");
    EXPECT_EQ(test::EntryLine(file, "X-KDE-autostart-after"), "panel");
    ExpectValidDesktopEntry(file);

    // A fresh object, so that each value compared below must come from the file.
    TSCMake read;
    ASSERT_EQ(read.AnalizeLink(file.string()), 0);
    EXPECT_EQ(read.SCDir, Folder().string());
    EXPECT_EQ(read.SCName, "Pagebell");
    EXPECT_EQ(read.LinkPath, c.linkPath);
    EXPECT_EQ(read.Argument, c.argument);
    EXPECT_EQ(read.WorkDir, c.workDir);
    EXPECT_EQ(read.IconPath, c.iconPath);
    EXPECT_EQ(read.IconNo, c.iconNo);
    EXPECT_EQ(read.GetWndState(), c.state);
    EXPECT_EQ(read.GetSCKey(), c.scKey);
    // The stored forms are compared too, as two different ones could read as the same window
    // state.
    EXPECT_EQ(read.ShowCommand(), written.ShowCommand());
    EXPECT_EQ(read.HotKey(), written.HotKey());
}

// The texts hold characters that mean something in an Exec line or to a shell: quotes, `$`,
// backquotes, `%` and backslashes. Each must come back as plain text, so `%u %% %f 50%` may be
// neither expanded nor shortened. Runs of blanks, as in `a  b c`, must survive as well.
INSTANTIATE_TEST_SUITE_P(
    Texts, SCMakeRoundTrip,
    testing::Values(
        RoundTrip{"PlainTarget", "/usr/bin/pagebell", "", "", "", 0, WNDSTATE::Normal, 0},
        RoundTrip{"EveryProperty", "/opt/pagebell/pagebell", "--quiet", "/home/user/作業 フォルダ",
                  "/usr/share/icons/pagebell.png", 3, WNDSTATE::Maximize, 0xC050},
        RoundTrip{"Blanks", "/opt/My Apps/page bell", "a  b c", "/tmp/with space",
                  "/usr/share/my icons/p.png", 1, WNDSTATE::Minimize, 0x2041},
        RoundTrip{"Quotes", "/opt/it's \"quoted\"/pb", "say \"hi\" 'there'", "", "", 0,
                  WNDSTATE::Normal, 0},
        RoundTrip{"DollarAndBackquote", "/opt/$HOME/`id`/pb", "$(rm -rf ~) `x` ${PATH}", "", "", 0,
                  WNDSTATE::Normal, 0},
        RoundTrip{"Percent", "/opt/100%/pb", "%u %% %f 50%", "/tmp/%d", "", 0, WNDSTATE::Normal, 0},
        RoundTrip{"Backslashes", "/opt/back\\slash\\\\/pb", "C:\\Users\\名前\\", "/tmp/a\\b",
                  "/icons/a\\b.png", 0, WNDSTATE::Normal, 0},
        RoundTrip{"ShellCharacters", "/opt/a;b|c&d<e>f~g*h?i#j(k)l=m/pb", "; | & < > * ? # ( )", "",
                  "", 0, WNDSTATE::Normal, 0},
        RoundTrip{"Japanese", "/opt/ページベル/起動", "日本語の 引数", "/home/ユーザー",
                  "/usr/share/アイコン.png", 2, WNDSTATE::Maximize, 0x8070}),
    [](const testing::TestParamInfo<RoundTrip>& param) { return std::string(param.param.name); });

TEST_F(SCMakeTest, FolderWithOrWithoutTrailingSeparatorGetsTheSameFile) {
    for (const std::string& dir : {Folder().string(), Folder().string() + "/"}) {
        SCOPED_TRACE(dir);
        // Without this the second round would find the file of the first and pass without writing.
        // In the first round there is nothing to remove, which is no error.
        fs::remove(Folder() / "Pagebell.desktop");
        TSCMake link;
        link.SCDir = dir;
        link.SCName = "Pagebell";
        link.LinkPath = "/usr/bin/pagebell";
        ASSERT_EQ(link.CreateLink(), 0) << link.LastError();
        EXPECT_EQ(FilesIn(Folder()), 1u);
        ASSERT_TRUE(fs::is_regular_file(Folder() / "Pagebell.desktop"));
        ExpectValidDesktopEntry(Folder() / "Pagebell.desktop");

        TSCMake read;
        // In the second round the path has two separators before the file name, and the folder
        // must still come back without one.
        ASSERT_EQ(read.AnalizeLink(dir + "/Pagebell.desktop"), 0);
        EXPECT_EQ(read.SCDir, Folder().string()) << "read back without the separator";
    }
}

TEST_F(SCMakeTest, EmptyNameFolderOrTargetGivesMinusOneAndNoFile) {
    // Each row names the property to empty through a member pointer, so one loop body serves all
    // three.
    const struct {
        const char* what;
        std::string TSCMake::*property;
    } cases[] = {
        {"SCName", &TSCMake::SCName}, {"SCDir", &TSCMake::SCDir}, {"LinkPath", &TSCMake::LinkPath}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSCMake link;
        Complete(link, Folder());
        link.*c.property = "";
        EXPECT_EQ(link.CreateLink(), -1);
        // The failure must also leave a message, not only a code.
        EXPECT_NE(link.LastError(), "");
        EXPECT_EQ(FilesIn(Folder()), 0u);
    }
}

TEST_F(SCMakeTest, NameWithASeparatorWritesNothingOutsideTheFolder) {
    fs::create_directory(Folder() / "startup");
    TSCMake link;
    link.SCDir = (Folder() / "startup").string();
    link.SCName = "../Pagebell";
    link.LinkPath = "/usr/bin/pagebell";
    // Below -1, because the name is not empty but refused. If followed, `../Pagebell` would put
    // the file one level up, in the temporary folder.
    EXPECT_LT(link.CreateLink(), -1);
    // The one entry is the `startup` folder itself.
    EXPECT_EQ(FilesIn(Folder()), 1u);
    EXPECT_EQ(FilesIn(Folder() / "startup"), 0u);
}

// A desktop entry holds UTF-8 text without control characters; anything else is refused
// rather than written into an entry that the desktop would reject.
TEST_F(SCMakeTest, TextTheEntryCannotHoldIsRefusedNamingTheProperty) {
    // `named` is the word for the property that the message must contain, so the user learns which
    // text to change. The icon text is given its length of 7, as a string made from the literal
    // alone would end at the zero byte.
    const struct {
        const char* what;
        std::string TSCMake::*property;
        std::string text;
        const char* named;
    } cases[] = {
        {"CP932 bytes in the target", &TSCMake::LinkPath, "/usr/bin/\x82\xa0", "リンク先"},
        {"tab in the argument", &TSCMake::Argument, "a\tb", "引数"},
        {"line break in the working folder", &TSCMake::WorkDir, "/tmp/a\nb", "作業フォルダ"},
        {"NUL in the icon", &TSCMake::IconPath, std::string("/i\0.png", 7), "アイコン"},
        {"escape in the name", &TSCMake::SCName, "Page\x1b", "名前"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSCMake link;
        Complete(link, Folder());
        link.*c.property = c.text;
        EXPECT_LT(link.CreateLink(), -1);
        EXPECT_NE(link.LastError().find(c.named), std::string::npos) << link.LastError();
        EXPECT_EQ(FilesIn(Folder()), 0u);
    }
}

TEST_F(SCMakeTest, MissingFolderIsAFailureThatNamesTheFile) {
    TSCMake link;
    // The folder is never made, and the last check shows that CreateLink does not make it either.
    link.SCDir = (Folder() / "missing").string();
    link.SCName = "Pagebell";
    link.LinkPath = "/usr/bin/pagebell";
    EXPECT_LT(link.CreateLink(), -1);
    // The message must hold the full path, as LinkFile returns it.
    EXPECT_NE(link.LastError().find(link.LinkFile().string()), std::string::npos)
        << link.LastError();
    EXPECT_FALSE(fs::exists(Folder() / "missing"));
}

TEST_F(SCMakeTest, ExistingShortcutIsOverwritten) {
    // Has the very name that CreateLink will use, and a line that TSCMake was not asked to write.
    const fs::path file = HandWritten("Comment=old\n", "Pagebell.desktop");
    TSCMake link;
    link.SCDir = Folder().string();
    link.SCName = "Pagebell";
    link.LinkPath = "/usr/bin/new target";
    ASSERT_EQ(link.CreateLink(), 0) << link.LastError();
    // The old file must be replaced as a whole, not merged: its Comment line may not survive.
    EXPECT_EQ(ReadFile(file).find("old"), std::string::npos);
    TSCMake read;
    ASSERT_EQ(read.AnalizeLink(file.string()), 0);
    EXPECT_EQ(read.LinkPath, "/usr/bin/new target");
}

// The stored form moves the modifier bits down by five and keeps the key byte. 0xC050 has 0xC0
// above, which becomes 0x06, so it is stored as 0x0650; 0xE0 becomes 0x07 in the same way.
// Modifiers without a key are stored as 0, so they do not come back.
TEST(SCMakeKeys, ShortCutWordAndStoredHotKeyConvertBothWays) {
    const struct {
        const char* what;
        std::uint16_t written;
        std::uint16_t stored;
        std::uint16_t read;
    } cases[] = {
        {"Ctrl+Alt+P", 0xC050, 0x0650, 0xC050},
        {"Shift+A", 0x2041, 0x0141, 0x2041},
        {"Shift+Ctrl+Alt+F11", 0xE07A, 0x077A, 0xE07A},
        {"F1 alone", 0x0070, 0x0070, 0x0070},
        {"nothing", 0x0000, 0x0000, 0x0000},
        {"modifiers without a key", 0xE000, 0x0000, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSCMake link;
        link.SetSCKey(c.written);
        EXPECT_EQ(link.HotKey(), c.stored);
        EXPECT_EQ(link.GetSCKey(), c.read);
    }
}

TEST_F(SCMakeTest, StoredHotKeyIsWrittenAsTheFileHoldsIt) {
    TSCMake link;
    Complete(link, Folder());
    link.SetSCKey(0xC050);
    ASSERT_EQ(link.CreateLink(), 0);
    // The file holds the stored form as a decimal number: 6 * 256 + 80 = 1616.
    EXPECT_EQ(test::EntryLine(Folder() / "Pagebell.desktop", "X-Pagebell-Hotkey"),
              "1616"); // 0x0650
}

TEST_F(SCMakeTest, HotKeyWithModifiersButNoKeyIsDroppedWhenWriting) {
    // 1536 is 0x0600, a value that SetSCKey cannot produce, so it has to come from a file.
    const fs::path file = HandWritten("X-Pagebell-Hotkey=1536\n"); // Ctrl and Alt, key 0
    TSCMake link;
    ASSERT_EQ(link.AnalizeLink(file.string()), 0);
    EXPECT_EQ(link.GetSCKey(), TSCMake::kCtrl | TSCMake::kAlt);
    // Folder and target were filled in by the reading. The new name makes CreateLink write a
    // second file beside the one made by hand.
    link.SCName = "Pagebell";
    ASSERT_EQ(link.CreateLink(), 0);
    // Writing also clears the key in the object, so it agrees with the file afterwards.
    EXPECT_EQ(link.HotKey(), 0);
    EXPECT_EQ(link.GetSCKey(), 0);
    EXPECT_EQ(test::EntryLine(Folder() / "Pagebell.desktop", "X-Pagebell-Hotkey"), "0");
    ExpectValidDesktopEntry(Folder() / "Pagebell.desktop");
}

TEST_F(SCMakeTest, WindowStateIsStoredAsAShowCommand) {
    const struct {
        const char* what;
        // Optional, so that the row "never set" can skip SetWndState and show the default, which
        // equals Normal.
        std::optional<WNDSTATE> set; // empty: never set
        std::int32_t showCommand;
    } cases[] = {
        {"never set", std::nullopt, 5},
        {"Normal", WNDSTATE::Normal, 5},
        {"Maximize", WNDSTATE::Maximize, 3},
        {"Minimize", WNDSTATE::Minimize, 7},
        {"out of range", static_cast<WNDSTATE>(9), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSCMake link;
        Complete(link, Folder());
        if (c.set) {
            link.SetWndState(*c.set);
        }
        // Each round overwrites the file of the one before, so the line read next is from this
        // round.
        ASSERT_EQ(link.CreateLink(), 0);
        EXPECT_EQ(test::EntryLine(Folder() / "Pagebell.desktop", "X-Pagebell-ShowCommand"),
                  std::to_string(c.showCommand));
    }
}

TEST_F(SCMakeTest, ShowCommandReadsAsAWindowState) {
    const struct {
        const char* line;
        WNDSTATE state;
    } cases[] = {
        {"X-Pagebell-ShowCommand=3\n", WNDSTATE::Maximize},
        {"X-Pagebell-ShowCommand=7\n", WNDSTATE::Minimize},
        {"X-Pagebell-ShowCommand=5\n", WNDSTATE::Normal},
        {"X-Pagebell-ShowCommand=1\n", WNDSTATE::Normal},
        {"X-Pagebell-ShowCommand=2\n", WNDSTATE::Normal},
        {"X-Pagebell-ShowCommand=three\n", WNDSTATE::Normal},
        {"", WNDSTATE::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TSCMake link;
        // Starts from Maximize, so a row that expects Normal passes only if the reading resets the
        // state. This matters most for the line that is no number and for the file without the
        // line.
        link.SetWndState(WNDSTATE::Maximize);
        ASSERT_EQ(link.AnalizeLink(HandWritten(c.line).string()), 0);
        EXPECT_EQ(link.GetWndState(), c.state);
    }
}

TEST_F(SCMakeTest, ReadingFailsWithoutChangingAnything) {
    // A folder and a pipe have the right extension but are no regular files. Opening a pipe for
    // reading normally waits for a writer, and none comes here, so AnalizeLink has to refuse it
    // without waiting.
    fs::create_directory(Folder() / "a folder.desktop");
    ::mkfifo((Folder() / "pipe.desktop").c_str(), 0600);
    // Eleven characters are spelled out; the length of 12 takes in the closing zero byte too. The
    // length is needed because the text starts with a zero byte.
    WriteFile(Folder() / "binary.desktop", std::string("\0\xff\xfe[Desktop", 12));
    WriteFile(Folder() / "other.desktop", "[Other Group]\nExec=/usr/bin/x\n");
    WriteFile(Folder() / "quote.desktop", "[Desktop Entry]\nExec=\"/usr/bin/x\n");
    // The first three files are valid inside, so only their extension can be the reason for the
    // failure: the match is on `.desktop` in small letters.
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"capital extension", HandWritten("", "CAPS.DESKTOP").string()},
        {"mixed-case extension", HandWritten("", "mixed.Desktop").string()},
        {"other extension", HandWritten("", "other.lnk").string()},
        {"dot only in the folder", (Folder() / "x.desktop" / "noext").string()},
        {"missing file", (Folder() / "missing.desktop").string()},
        {"folder", (Folder() / "a folder.desktop").string()},
        {"pipe", (Folder() / "pipe.desktop").string()},
        {"no key file", (Folder() / "binary.desktop").string()},
        {"no desktop entry group", (Folder() / "other.desktop").string()},
        {"unclosed quote in Exec", (Folder() / "quote.desktop").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSCMake link;
        // Values that no file here contains, so any property touched before the failure would
        // show.
        link.SCDir = "dir";
        link.SCName = "name";
        link.LinkPath = "target";
        link.SetWndState(WNDSTATE::Minimize);
        EXPECT_EQ(link.AnalizeLink(c.path), -1);
        EXPECT_EQ(link.SCDir, "dir");
        EXPECT_EQ(link.SCName, "name");
        EXPECT_EQ(link.LinkPath, "target");
        EXPECT_EQ(link.GetWndState(), WNDSTATE::Minimize);
    }
}

TEST_F(SCMakeTest, EntryOfAnotherProgramReadsItsCommandAndArguments) {
    const fs::path file = Folder() / "browser.desktop";
    WriteFile(file, "[Desktop Entry]\nType=Application\nName=Web\n"
                    "Exec=\"/opt/web browser/run\" --new-window %u\nPath=/srv\nIcon=web\n");
    TSCMake link;
    ASSERT_EQ(link.AnalizeLink(file.string()), 0);
    // The name comes from the file name `browser.desktop`, not from the Name line, which says Web.
    EXPECT_EQ(link.SCName, "browser");
    // The first word of Exec loses its quotes and becomes the target; the rest is the argument,
    // with `%u` kept as it stands.
    EXPECT_EQ(link.LinkPath, "/opt/web browser/run");
    EXPECT_EQ(link.Argument, "--new-window %u");
    EXPECT_EQ(link.WorkDir, "/srv");
    EXPECT_EQ(link.IconPath, "web");
    // Lines that only TSCMake writes are absent here, and their values read as 0.
    EXPECT_EQ(link.IconNo, 0);
    EXPECT_EQ(link.GetSCKey(), 0);
}

} // namespace
} // namespace pagebell
