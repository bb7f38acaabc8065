#include "platform/linux/XdgPaths.h"
#include "platform/ProgramFolderCopy.h"
#include "store/FavoritesHarvest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace pagebell {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
public:
    // A null value unsets the variable. The old text is copied into a string first, because setenv
    // may invalidate what getenv returned.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(XdgPaths, BaseFolderIsTheVariableOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        const char* value;
        const char* folder;
    };
    // A tilde is not expanded, so "~/share" counts as relative and gives "/fallback", as do an
    // empty and an unset variable.
    const Case cases[] = {
        {"/data/home", "/data/home"}, {"relative/share", "/fallback"},
        {"~/share", "/fallback"},     {"", "/fallback"},
        {nullptr, "/fallback"},
    };
    for (const Case& c : cases) {
        const ScopedVariable variable("XDG_DATA_HOME", c.value);
        EXPECT_EQ(XdgBaseFolder("XDG_DATA_HOME", "/fallback"), c.folder)
            << (c.value ? c.value : "(unset)");
    }
}

TEST(XdgPaths, HomeFolderIsHomeAndNeverEmpty) {
    {
        const ScopedVariable home("HOME", "/home/someone");
        EXPECT_EQ(HomeFolder(), "/home/someone");
        EXPECT_EQ(XdgPaths().FavoritesFolder(), "/home/someone/Favorites");
    }
    for (const char* unusable : {"", static_cast<const char*>(nullptr)}) {
        const ScopedVariable home("HOME", unusable);
        EXPECT_FALSE(HomeFolder().empty());
    }
}

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes, unsigned mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, static_cast<fs::perms>(mode));
}

unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A portable copy unpacked where its user may not write, as a copy on a read-only medium or
// one an administrator put in place. Root may write anywhere, so the tests say which folders
// cannot be written rather than make them so.
class ReadOnlyProgramFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pagebell-read-only-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
        fs::create_directories(Program());
        fs::permissions(Program(), static_cast<fs::perms>(0755));
        fs::create_directories(DataHome());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(Program(), fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }
    fs::path Program() const { return root_ / "app"; }
    fs::path DataHome() const { return root_ / "home/.local/share"; }
    fs::path UserFolder() const { return DataHome() / "pagebell"; }
    DataFolderChoice Choose() const {
        return ChooseDataFolder(Program(), DataHome(), FolderAccess::kReadOnly);
    }

    fs::path root_;
};

TEST_F(ReadOnlyProgramFolder, EntriesAreCopiedOnceAndKeptInTheUsersFolder) {
    Write(Program() / "url.dat", "entries of the program folder", 0644);
    Write(Program() / "info.pb", "event page", 0644);
    Write(Program() / "pagebell.json", "{}", 0600);
    Write(Program() / kFavoritesInstallFileName, "favourites", 0644);

    const DataFolderChoice choice = Choose();
    EXPECT_EQ(choice.folder, UserFolder());
    EXPECT_EQ(choice.copyFrom, Program());
    EXPECT_FALSE(choice.programFolderOpenToOthers);
    EXPECT_EQ(PrepareDataFolder(choice), UserFolder());

    EXPECT_EQ(ModeOf(UserFolder()), 0700u);
    for (const char* name : {"url.dat", "info.pb", "pagebell.json", kFavoritesInstallFileName}) {
        EXPECT_EQ(Contents(UserFolder() / name), Contents(Program() / name)) << name;
        EXPECT_EQ(ModeOf(UserFolder() / name), 0600u) << name;
    }
    EXPECT_EQ(Contents(UserFolder() / kCopiedFromFileName), Program().string());
    for (const auto& entry : fs::directory_iterator(UserFolder())) {
        EXPECT_EQ(entry.path().filename().string().find(".copy-"), std::string::npos)
            << "a temporary file was left: " << entry.path();
    }

    // The user's changes are saved in the user's folder; the next start keeps them, whatever
    // the program folder holds.
    Write(UserFolder() / "url.dat", "entries changed since", 0600);
    Write(Program() / "url.dat", "entries of another day", 0644);
    EXPECT_EQ(PrepareDataFolder(Choose()), UserFolder());
    EXPECT_EQ(Contents(UserFolder() / "url.dat"), "entries changed since");
}

TEST_F(ReadOnlyProgramFolder, UrlDatAlreadyInTheUsersFolderIsTheOneUsed) {
    Write(Program() / "url.dat", "entries of the program folder", 0644);
    Write(Program() / "info.pb", "event page", 0644);
    fs::create_directories(UserFolder());
    Write(UserFolder() / "url.dat", "newer entries", 0600);
    EXPECT_EQ(PrepareDataFolder(Choose()), UserFolder());
    EXPECT_EQ(Contents(UserFolder() / "url.dat"), "newer entries");
    EXPECT_FALSE(fs::exists(UserFolder() / "info.pb"));
    EXPECT_FALSE(fs::exists(UserFolder() / kCopiedFromFileName)) << "nothing was copied";
}

// With nowhere to copy them, the entries are read where they are: never an empty list in
// their place. Saving them then fails, and says so.
TEST_F(ReadOnlyProgramFolder, EntriesThatCannotBeCopiedAreReadWhereTheyAre) {
    Write(Program() / "url.dat", "entries of the program folder", 0644);
    Write(root_ / "home/.local/share-file", "a file, not a folder");
    const DataFolderChoice choice =
        ChooseDataFolder(Program(), root_ / "home/.local/share-file", FolderAccess::kReadOnly);
    EXPECT_EQ(PrepareDataFolder(choice), Program());
}

// Only a folder that nobody else may write to, with files that nobody else may write to, is
// trusted with the pages that open in the user's browser; the user is told when its entries
// are passed over. An administrator's (root's) folder counts as closed.
TEST_F(ReadOnlyProgramFolder, EntriesOthersMayChangeAreNotTaken) {
    struct Case {
        const char* what;
        unsigned folderMode;
        unsigned urlDatMode; // 0: no url.dat
        bool copied;
        bool toldWhy;
    };
    const Case cases[] = {
        {"closed to others", 0555, 0444, true, false},
        {"its url.dat writable by the group", 0555, 0664, false, true},
        {"the folder writable by others", 0757, 0644, false, true},
        {"no url.dat", 0555, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Program() / "url.dat");
        if (c.urlDatMode != 0) {
            Write(Program() / "url.dat", "entries", c.urlDatMode);
        }
        fs::permissions(Program(), static_cast<fs::perms>(c.folderMode));
        const DataFolderChoice choice = Choose();
        fs::permissions(Program(), fs::perms::owner_all);
        EXPECT_EQ(choice.folder, UserFolder());
        EXPECT_EQ(!choice.copyFrom.empty(), c.copied);
        EXPECT_EQ(choice.programFolderOpenToOthers, c.toldWhy);
    }
}

TEST_F(ReadOnlyProgramFolder, AnotherUsersFolderIsNotTrusted) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    Write(Program() / "url.dat", "entries", 0644);
    ASSERT_EQ(::chown(Program().c_str(), 65534, 65534), 0);
    EXPECT_TRUE(Choose().copyFrom.empty());
    ASSERT_EQ(::chown(Program().c_str(), 0, 0), 0);
    ASSERT_EQ(::chown((Program() / "url.dat").c_str(), 65534, 65534), 0);
    EXPECT_TRUE(Choose().copyFrom.empty());
}

// The folder the user may not write to is found so by the system, for a user whose
// permissions count; a folder the program may write to is used as before.
TEST_F(ReadOnlyProgramFolder, ReadOnlyFolderIsFoundSo) {
    EXPECT_EQ(AccessTo(Program()), FolderAccess::kWritable);
    EXPECT_EQ(AccessTo(root_ / "gone"), FolderAccess::kReadOnly);
    Write(Program() / "url.dat", "entries", 0600);
    EXPECT_EQ(DataFolderFor(Program(), DataHome()), Program());
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write to a folder whatever its permissions";
    }
    fs::permissions(Program(), static_cast<fs::perms>(0555));
    EXPECT_EQ(AccessTo(Program()), FolderAccess::kReadOnly);
    EXPECT_EQ(ChooseDataFolder(Program(), DataHome()).copyFrom, Program());
}

} // namespace
} // namespace pagebell
