// What `cmake --install` puts where, checked on an install into a fresh folder: the program in
// bin and its helper that opens pages in libexec, the menu entry, the icons and the AppStream
// metadata in their XDG places under one application id, each accepted by the desktop's own
// validators.
#include "platform/linux/XdgPaths.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PAGEBELL_APP_ID
#error "PAGEBELL_APP_ID must name the application id"
#endif

namespace pagebell {
namespace {

namespace fs = std::filesystem;

const std::string kId = PAGEBELL_APP_ID;
// Both the list of expected files and the check of the pixel sizes run over this array, so a size
// added here must be installed as a PNG of just that size.
constexpr std::array kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// An exit code of -1 means that the tool did not run to a normal end; `output` then begins with
// "did not finish".
struct Result {
    int exitCode = -1;
    std::string output;
};

Result RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Standard output and standard error arrive as one text, so a tool's complaints are seen
    // whichever of the two it writes to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // True as well when the program could not be started, not only after 60 seconds or a crash.
    // The kill and the short wait end a tool that hangs before its output is read.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(1000);
        return {-1, "did not finish: " + process.readAll().toStdString()};
    }
    return {process.exitCode(), process.readAll().toStdString()};
}

QString Str(const fs::path& path) {
    return QString::fromStdString(path.string());
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A PNG's width and height from its IHDR chunk; {0, 0} for anything else.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    // 24 bytes are what the reads below need: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. The length is tested first, so the comparisons never start
    // past the end of a short or missing file.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    const auto big = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) {
            // PNG numbers have their highest byte first: 00 00 01 00 becomes 1 << 8 = 256. The
            // cast matters for bytes from 0x80 up, as in a width of 128, which a signed char would
            // turn negative and so fill the upper bits.
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {big(16), big(20)};
}

// The value of `key` in the [Desktop Entry] group (the entry has no other group).
std::string DesktopValue(const fs::path& entry, const std::string& key) {
    std::ifstream in(entry);
    std::string line;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can match only at the start of the line, and the "="
        // ends the key: "Exec" finds neither "TryExec=" nor a longer key that begins with Exec.
        // The first match wins, and a missing key looks the same as an empty value.
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

// Installs once for the whole suite, as running cmake for each test would repeat the same work.
// The tests share that one tree, so they may only read it: a file added or removed by one would
// show up in the others.
class InstallTree : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the six X in place, so it needs a string of its own that it may write
        // to, not a literal.
        std::string pattern = (fs::temp_directory_path() / "pagebell-install-XXXXXX").string();
        prefix_ = ::mkdtemp(pattern.data());
        installed_ =
            RunTool(PAGEBELL_CMAKE, {"--install", PAGEBELL_BUILD_DIR, "--prefix", Str(prefix_)});
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // The error_code form does not throw, so leftovers that cannot be deleted do not turn into
        // a failure of the suite.
        fs::remove_all(prefix_, ignored);
    }
    // Runs before each test, so that a failed install is reported with cmake's own output instead
    // of as a row of missing files.
    void SetUp() override { ASSERT_EQ(installed_.exitCode, 0) << installed_.output; }

    static fs::path Share() { return prefix_ / "share"; }
    static fs::path Entry() { return Share() / "applications" / (kId + ".desktop"); }
    static fs::path Metainfo() { return Share() / "metainfo" / (kId + ".metainfo.xml"); }
    static fs::path Icon(const std::string& size, const std::string& extension) {
        return Share() / "icons/hicolor" / size / "apps" / (kId + extension);
    }

    // Static because GoogleTest makes a new fixture object for each test, while the folder and the
    // install's result have to outlive them all.
    static inline fs::path prefix_;
    static inline Result installed_;
};

TEST_F(InstallTree, PutsEachFileInItsPlaceAndNothingElse) {
    std::set<std::string> expected = {
        "bin/pagebell",
        "libexec/pagebell/pagebell-open",
        "share/applications/" + kId + ".desktop",
        "share/metainfo/" + kId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kId + ".svg",
        "share/man/man1/pagebell.1.gz",
        "share/man/ja/man1/pagebell.1.gz",
        "share/pagebell/translations/pagebell_en.qm",
        "share/doc/pagebell/changelog.gz",
        "share/doc/pagebell/copyright",
    };
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        expected.insert("share/icons/hicolor/" + folder + "/apps/" + kId + ".png");
    }
    std::set<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(prefix_)) {
        if (!item.is_directory()) {
            // Paths are taken relative to the prefix to match the list above. Folders are left
            // out, so an empty one goes unnoticed, but a stray file makes the sets differ just as
            // a missing one does.
            found.insert(fs::relative(item.path(), prefix_).string());
        }
    }
    EXPECT_EQ(found, expected);
    for (const char* program : {"bin/pagebell", "libexec/pagebell/pagebell-open"}) {
        const fs::perms permissions = fs::status(prefix_ / program).permissions();
        // The execute bit for others is the one that lets users outside the file's owner and group
        // start an installed program.
        EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none) << program;
    }
}

TEST_F(InstallTree, IconRendersHaveTheSizesOfTheirFolders) {
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto [width, height] = PngSize(Icon(folder, ".png"));
        EXPECT_EQ(width, static_cast<uint32_t>(size)) << folder;
        EXPECT_EQ(height, static_cast<uint32_t>(size)) << folder;
    }
    const std::string svg = ReadFile(Icon("scalable", ".svg"));
    EXPECT_THAT(svg, testing::HasSubstr("<svg"));
    EXPECT_THAT(svg, testing::HasSubstr("viewBox=\"0 0 256 256\""));
}

TEST_F(InstallTree, MenuEntryIsValidAndStartsTheInstalledProgramWithItsIcon) {
    // Checked first so that a missing validator is named as such; otherwise RunTool would only say
    // that it did not finish.
    ASSERT_FALSE(QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        << "desktop-file-validate (desktop-file-utils) is not installed";
    const Result validated = RunTool("desktop-file-validate", {Str(Entry())});
    EXPECT_EQ(validated.exitCode, 0) << validated.output;
    // The validator can print hints and still exit with 0, so its output has to be empty as well.
    EXPECT_EQ(validated.output, "") << "hints or warnings from desktop-file-validate";
    EXPECT_EQ(DesktopValue(Entry(), "Exec"), "pagebell");
    EXPECT_EQ(DesktopValue(Entry(), "Icon"), kId);
    EXPECT_EQ(DesktopValue(Entry(), "Type"), "Application");
    // X11 windows of the program carry the class "pagebell": docks match them to the entry.
    EXPECT_EQ(DesktopValue(Entry(), "StartupWMClass"), "pagebell");
}

TEST_F(InstallTree, AppStreamMetadataIsValidAndNamesTheSameApplication) {
    ASSERT_FALSE(QStandardPaths::findExecutable("appstreamcli").isEmpty())
        << "appstreamcli (appstream) is not installed";
    // With --no-net the validator leaves the addresses in the metadata unvisited, so the result
    // does not hang on a network connection.
    const Result validated = RunTool("appstreamcli", {"validate", "--no-net", Str(Metainfo())});
    EXPECT_EQ(validated.exitCode, 0) << validated.output;
    // Any line marked as a warning fails the test, whatever the exit code says.
    EXPECT_THAT(validated.output, testing::Not(testing::HasSubstr("W: ")));
    const std::string xml = ReadFile(Metainfo());
    EXPECT_THAT(xml, testing::HasSubstr("<id>" + kId + "</id>"));
    // Software centres show it in Japanese on a Japanese desktop, as the program speaks.
    for (const char* part : {"<name xml:lang=\"ja\">", "<summary xml:lang=\"ja\">",
                             "<p xml:lang=\"ja\">"}) {
        EXPECT_THAT(xml, testing::HasSubstr(part));
    }
    // The launchable must be the installed entry's file name, id and ".desktop" together, as this
    // is how a software centre finds what to start.
    EXPECT_THAT(xml, testing::HasSubstr("<launchable type=\"desktop-id\">" + kId +
                                        ".desktop</launchable>"));
    EXPECT_THAT(xml, testing::HasSubstr("<binary>pagebell</binary>"));
}

// Where the program keeps url.dat, by where it runs from.
class DataFolder : public testing::Test {
protected:
    // Unlike the install above, each test gets a folder of its own here, since the tests change
    // modes and owners in it.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pagebell-folders-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // rwxr-xr-x whatever the umask, so that only the cases that open a folder to others do.
    fs::path Made(const fs::path& relative) {
        fs::create_directories(root_ / relative);
        // Sets the mode outright instead of relying on the one from creation, which the umask cuts
        // down. Only the last folder of the path gets it; parents made on the way keep what the
        // umask left them.
        fs::permissions(root_ / relative, fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
        return root_ / relative;
    }
    // Root may write anywhere, so for root this folder counts as writable.
    fs::path ReadOnly(const fs::path& relative) {
        const fs::path folder = Made(relative);
        // Takes the owner's write permission away and gives group and others nothing, so being
        // open to others cannot be the reason for the outcome. The folder has to stay empty, or
        // TearDown could not delete what is inside.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return folder;
    }
    fs::path Opened(const fs::path& relative, unsigned mode) {
        const fs::path folder = Made(relative);
        // Replaces the mode that Made gave, and no umask applies to it: 0775 really has its group
        // write bit and 01777 its sticky bit.
        fs::permissions(folder, static_cast<fs::perms>(mode));
        return folder;
    }
    fs::path WithFile(const fs::path& relative, const char* name, unsigned mode) {
        const fs::path folder = Made(relative);
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written before the next line may restrict the file. The folder itself keeps rwxr-xr-x,
        // which leaves the file alone to decide the case.
        std::ofstream(folder / name) << "planted";
        fs::permissions(folder / name, static_cast<fs::perms>(mode));
        return folder;
    }
    // Puts an entry where an install would, in the `share` folder next to a `bin`; it is this
    // neighbour that tells an installed copy from an unpacked one.
    void MenuEntry(const fs::path& share) {
        fs::create_directories(root_ / share / "applications");
        std::ofstream(root_ / share / "applications" / (kId + ".desktop")) << "[Desktop Entry]\n";
    }
    fs::path root_;
};

TEST_F(DataFolder, PortableCopyKeepsItsFilesBesideItselfAndInstalledCopyInTheDataHome) {
    const fs::path dataHome = root_ / "home/.local/share";
    struct Case {
        const char* what;
        fs::path folder;
        bool beside;
    };
    MenuEntry("usr/share");
    Made("portable/share/applications/" + kId + ".desktop"); // a folder, not an entry
    // There is a real entry here, but the case below runs from other/libexec and not from
    // other/bin, so the copy still counts as portable.
    MenuEntry("other/share");
    std::ofstream(Made("build") / "CMakeCache.txt") << "# the build's settings\n";
    Made("almost build/CMakeCache.txt"); // a folder, but still a build's place
    // The calls inside the braces build their folders in order while the array is filled, so the
    // whole layout is on disk before the first choice is checked. "gone" is never made, and the
    // two build folders were made above.
    const Case cases[] = {
        {"an unpacked copy", Made("unpacked app"), true},
        {"a copy in a bin folder of its own", Made("tools/bin"), true},
        {"a copy installed with its menu entry", Made("usr/bin"), false},
        {"a bin folder whose entry is a folder", Made("portable/bin"), true},
        {"a folder beside an installed bin", Made("other/libexec"), true},
        {"the folder it was built in", root_ / "build", false},
        {"a folder holding something named CMakeCache.txt", root_ / "almost build", false},
        {"a folder that is gone", root_ / "gone", false},
        {"a folder its user may not write to", ReadOnly("read-only"), ::geteuid() == 0},
        {"no folder at all", fs::path(), false},
        {"a sticky folder everyone may write to", Opened("shared tmp", 01777), false},
        {"a folder its group may write to", Opened("group share", 0775), false},
        {"a folder whose url.dat its group may write to",
         WithFile("open url.dat", "url.dat", 0620), false},
        {"a folder whose lock file others may write to",
         WithFile("open lock", ".pagebell.lock", 0602), false},
        {"a folder whose url.dat is the user's own", WithFile("own url.dat", "url.dat", 0600),
         true},
    };
    for (const Case& c : cases) {
        // A portable copy keeps its data in its own folder, any other in "pagebell" under the data
        // home: usr/bin gives home/.local/share/pagebell. The test never creates that folder, so
        // the answer must not need it to exist.
        const fs::path expected = c.beside ? c.folder : dataHome / "pagebell";
        EXPECT_EQ(DataFolderFor(c.folder, dataHome), expected) << c.what;
    }
}

// A file another user owns marks a folder that is not the user's alone (root can make one).
TEST_F(DataFolder, PortableCopyBesideAnotherUsersFileKeepsItsDataInTheDataHome) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    // With 0644 neither group nor others may write to the file, and its folder is open to nobody
    // else, so the foreign owner is the only reason left for turning the folder down.
    const fs::path folder = WithFile("planted", "url.dat", 0644);
    ASSERT_EQ(::chown((folder / "url.dat").c_str(), 65534, 65534), 0);
    const fs::path dataHome = root_ / "home/.local/share";
    const DataFolderChoice choice = ChooseDataFolder(folder, dataHome);
    EXPECT_EQ(choice.folder, dataHome / "pagebell");
    EXPECT_TRUE(choice.programFolderOpenToOthers);
    // The counterpart: a folder without such a file must leave the flag unset, so a flag that is
    // simply always on would fail here.
    EXPECT_FALSE(ChooseDataFolder(Made("own"), dataHome).programFolderOpenToOthers);
}

TEST_F(DataFolder, DataFolderIsMadeForItsUserAlone) {
    // Under this umask a plainly made folder would get 0777 without 022, that is 0755, so the 0700
    // expected below can only come from MakeDataFolder itself. The umask belongs to the whole
    // process and is put back before anything is checked.
    const mode_t saved = ::umask(022);
    MakeDataFolder(root_ / "share/pagebell");
    ::umask(saved);
    // Masking with perms::all keeps just the nine permission bits, so a set-group-ID bit inherited
    // from the parent folder does not upset the comparison.
    EXPECT_EQ(fs::status(root_ / "share/pagebell").permissions() & fs::perms::all,
              fs::perms::owner_all);
    // A folder that is already there keeps the mode its user chose: 0755 must not be narrowed to
    // 0700.
    const fs::path existing = Opened("existing", 0755);
    MakeDataFolder(existing);
    EXPECT_EQ(fs::status(existing).permissions() & fs::perms::all,
              static_cast<fs::perms>(0755));
}

} // namespace
} // namespace pagebell
