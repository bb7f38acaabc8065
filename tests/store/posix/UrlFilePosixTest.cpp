#include "store/StoreError.h"
#include "store/Url.h"
#include "store/UrlFileFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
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
