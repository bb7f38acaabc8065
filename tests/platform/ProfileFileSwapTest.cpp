#include "platform/linux/ProfileFile.h"

#include "fakes/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

// This suite is linked with the system's stat wrapped (CMakeLists.txt): right after the reader
// looks at the watched name, what waits under another name takes its place, as though the
// name changed hands between the look and the open.

namespace {

std::string watched;
std::string takesItsPlace;

} // namespace

extern "C" int __real_stat(const char* path, struct stat* info);

extern "C" int __wrap_stat(const char* path, struct stat* info) {
    const int result = __real_stat(path, info);
    if (!watched.empty() && watched == path) {
        std::rename(takesItsPlace.c_str(), watched.c_str());
        watched.clear();
    }
    return result;
}

namespace pagebell {
namespace {

namespace fs = std::filesystem;

struct SwapCase {
    const char* name;
    void (*make)(const fs::path& at);
};

void PrintTo(const SwapCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileFileSwap : public testing::TestWithParam<SwapCase> {};

// What is opened is looked at again: a FIFO that nobody writes to, or a device, put in place of
// a regular file after its name was looked at, is refused all the same.
TEST_P(ProfileFileSwap, WhatTakesTheNameAfterTheLookIsRefused) {
    test::TempFolder scratch;
    const fs::path bookmarks = scratch.Path() / "Bookmarks";
    std::ofstream(bookmarks) << "{}";
    const fs::path other = scratch.Path() / "other";
    GetParam().make(other);
    if (HasFatalFailure()) {
        return;
    }
    watched = bookmarks.string();
    takesItsPlace = other.string();

    const ProfileFile file = OpenProfileFile(bookmarks, 1 << 20);
    const bool looked = watched.empty();
    watched.clear();
    ASSERT_TRUE(looked) << "the name was not looked at before the open";
    ASSERT_FALSE(fs::exists(other)) << "nothing took the name's place";
    EXPECT_FALSE(file.fd);
    EXPECT_EQ(file.why, kNotAFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileSwap,
    testing::Values(SwapCase{"Fifo", [](const fs::path& at) {
                                 ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
                             }},
                    SwapCase{"Device",
                             [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }}),
    [](const testing::TestParamInfo<SwapCase>& param) { return param.param.name; });

} // namespace
} // namespace pagebell
