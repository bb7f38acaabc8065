#include "fakes/TempFolder.h"
#include "store/Clock.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// This suite is linked with the system's fsync and rename wrapped (CMakeLists.txt): every call
// the store makes goes through the recorders below first.

namespace {

struct Call {
    enum Kind { kFileFlush, kFolderFlush, kRename } kind;
    std::string path; // of the descriptor flushed, or the new name given
    std::string from; // the old name, of a rename
};

std::vector<Call>* recording = nullptr;

std::string PathOf(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

} // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd) {
    if (recording) {
        struct stat info {};
        const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        recording->push_back({folder ? Call::kFolderFlush : Call::kFileFlush, PathOf(fd), {}});
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    if (recording) {
        recording->push_back({Call::kRename, to, from});
    }
    return __real_rename(from, to);
}

namespace pagebell {
namespace {

namespace fs = std::filesystem;

// A crash or a power cut at any moment leaves the old url.dat or the whole new one: the new
// file's bytes reach the disk before the rename makes them url.dat, and the rename itself is
// made durable by flushing the folder after it.
TEST(SaveOrderTest, FileReachesTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    test::TempFolder scratch;
    const fs::path folder = fs::canonical(scratch.Path());
    const fs::path urlDat = folder / "url.dat";
    FakeClock clock(37721.5);
    TUrlList list(clock);
    list.AddKey("news")->Url = "http://news.example/";

    std::vector<Call> calls;
    recording = &calls;
    list.SaveUrlFile(urlDat);
    recording = nullptr;

    const auto rename = std::find_if(calls.begin(), calls.end(), [&](const Call& call) {
        return call.kind == Call::kRename && call.path == urlDat.string();
    });
    ASSERT_NE(rename, calls.end()) << "url.dat was not put in place by a rename";
    const std::string temporary = rename->from;
    EXPECT_EQ(fs::path(temporary).parent_path(), folder);

    const auto fileFlush = std::find_if(calls.begin(), rename, [&](const Call& call) {
        return call.kind == Call::kFileFlush && call.path == temporary;
    });
    EXPECT_TRUE(fileFlush != rename) << "the new file was not flushed before the rename";

    const auto folderFlush = std::find_if(rename, calls.end(), [&](const Call& call) {
        return call.kind == Call::kFolderFlush && call.path == folder.string();
    });
    EXPECT_TRUE(folderFlush != calls.end()) << "the folder was not flushed after the rename";

    TUrlList read(clock);
    read.LoadUrlFile(urlDat);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.UrlAt(0)->Url, "http://news.example/");
}

} // namespace
} // namespace pagebell
