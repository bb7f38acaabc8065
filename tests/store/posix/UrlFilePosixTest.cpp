#include "store/FileIo.h"
#include "store/StoreError.h"
#include "store/Url.h"
#include "store/UrlFileFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace test;
using testing::HasSubstr;
using UrlFilePosixTest = UrlFileTest;

TEST_F(UrlFilePosixTest, SaveKeepsThePermissionsOfTheFileItReplaces) {
    const fs::path path = folder / "url.dat";
    Spit(path, std::string(500, 'x'));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TUrlList list(clock);
    list.SaveUrlFile(path);
    EXPECT_EQ(Slurp(path).size(), 8u);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"url.dat"});
}

// A first url.dat holds the user's schedule: it is as private as the user's umask makes new
// files, not readable by everyone whatever the umask.
TEST_F(UrlFilePosixTest, FirstSaveFollowsTheUmask) {
    struct Case {
        mode_t umask;
        fs::perms expected;
    };
    using fs::perms;
    for (const Case c : {Case{077, perms::owner_read | perms::owner_write},
                         Case{027, perms::owner_read | perms::owner_write | perms::group_read},
                         Case{022, perms::owner_read | perms::owner_write | perms::group_read |
                                       perms::others_read}}) {
        const fs::path path = folder / "url.dat";
        fs::remove(path);
        const mode_t saved = ::umask(c.umask);
        TUrlList list(clock);
        list.SaveUrlFile(path);
        ::umask(saved);
        EXPECT_EQ(fs::status(path).permissions() & perms::all, c.expected) << std::oct << c.umask;
    }
}

// url.dat may be a link to a file elsewhere (kept in a synchronised folder, say): the save goes
// to that file and the link stays, rather than a new file taking the link's place.
TEST_F(UrlFilePosixTest, SaveThroughALinkChangesWhatItPointsTo) {
    fs::create_directory(folder / "elsewhere");
    const fs::path target = folder / "elsewhere/url.dat";
    Spit(target, std::string(500, 'x'));
    fs::create_symlink("elsewhere/url.dat", folder / "link.dat");
    fs::create_symlink("link.dat", folder / "url.dat"); // a link to a link
    TUrlList list(clock);
    list.AddKey("key")->Url = "http://example.com/";
    list.SaveUrlFile(folder / "url.dat");
    EXPECT_TRUE(fs::is_symlink(folder / "url.dat"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
    TUrlList again(clock);
    again.LoadUrlFile(target);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.UrlAt(0)->Url, "http://example.com/");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"elsewhere", "link.dat", "url.dat"}));
}

// Whatever stands where url.dat should be, loading never waits for it: a pipe (or a link to
// one) that no one writes to would otherwise hang the start for ever. It is refused as a file
// that cannot be opened, so the program never writes over it either.
TEST_F(UrlFilePosixTest, LoadRefusesWhatIsNoRegularFileWithoutWaiting) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", folder / "link to pipe");
    fs::create_directory(folder / "folder");
    const fs::path large = folder / "large";
    Spit(large, "");
    fs::resize_file(large, FileReader::kLargestFile + 1); // sparse: takes no room on the disk
    for (const char* name : {"pipe", "link to pipe", "folder", "large"}) {
        TUrlList list(clock);
        EXPECT_THROW(list.LoadUrlFile(folder / name), FileAccessError) << name;
        EXPECT_EQ(list.Count(), 0) << name;
    }
}

TEST_F(UrlFilePosixTest, FailedSaveLeavesTheOldFileIntact) {
    const fs::path path = folder / "url.dat";
    const std::string old = "\x32\0\0\0\0\0\0\0"s;
    Spit(path, old);
    TUrlList list(clock);
    for (int i = 0; i < 50; ++i) {
        list.AddKey("entry " + std::to_string(i))->Url = std::string(100, 'u');
    }

    // A full disk: the file-size limit makes the write fail part-way, as ENOSPC would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        list.SaveUrlFile(path);
    } catch (const StoreError& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_THAT(message, HasSubstr(path.string()));
    EXPECT_EQ(Slurp(path), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"url.dat"});

    // A folder where nothing can be created.
    const fs::path locked = geteuid() == 0 ? fs::path("/proc/url.dat") : folder / "url.dat";
    if (geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_THROW(list.SaveUrlFile(locked), StoreError);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Slurp(path), old);
}

} // namespace
} // namespace pagebell
