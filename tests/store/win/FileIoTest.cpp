#include "store/FileIo.h"
#include "store/OsFile.h"
#include "store/StoreError.h"
#include "store/win/StoreScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <windows.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> NamesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    return names;
}

// Windows refuses to replace a read-only file; Wine replaces it. Either way the file holds
// the old bytes or the new, whole, and no temporary file is left beside it.
TEST(FileIo, SaveOverAReadOnlyFileReplacesItWholeOrLeavesIt) {
    const StoreScratchFolder scratch;
    const fs::path file = scratch.Path() / "url.dat";
    std::ofstream(file, std::ios::binary) << "old";
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        WriteFileAtomically(file, "new");
        EXPECT_EQ(ReadWholeFile(file), "new");
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("アクセスが許可されていません"));
        EXPECT_EQ(ReadWholeFile(file), "old");
    }
    EXPECT_THAT(NamesIn(scratch.Path()), testing::ElementsAre("url.dat"));
}

TEST(FileIo, ANameOutsideTheAnsiCodePageIsSavedAndRead) {
    const StoreScratchFolder scratch;
    const fs::path file = scratch.Path() / L"予定😀.dat";
    WriteFileAtomically(file, "bytes");
    EXPECT_EQ(ReadWholeFile(file), "bytes");
    EXPECT_THAT(NamesIn(scratch.Path()), testing::ElementsAre(fs::path(L"予定😀.dat")));
}

// Only a regular file on the disk has a start to read: a folder or a device is refused.
TEST(FileIo, TheStartOfWhatIsNoRegularFileIsNotRead) {
    const StoreScratchFolder scratch;
    for (const fs::path& path : {scratch.Path(), fs::path(L"NUL")}) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(ReadRegularFileStart(path, 100), StoreError);
    }
}

TEST(OsFile, UniqueFilesOfOneStemHaveNamesOfTheirOwn) {
    const StoreScratchFolder scratch;
    std::vector<fs::path> made;
    std::vector<OsFile> files;
    for (int i = 0; i < 20; ++i) {
        fs::path stem = scratch.Path() / ".url.dat.";
        OsError error;
        files.push_back(OsFile::CreateUnique(stem, error));
        ASSERT_TRUE(files.back().IsOpen()) << SystemWording(error);
        EXPECT_EQ(stem.parent_path(), scratch.Path());
        EXPECT_TRUE(stem.filename().wstring().starts_with(L".url.dat."));
        made.push_back(stem.filename());
    }
    EXPECT_THAT(NamesIn(scratch.Path()), testing::UnorderedElementsAreArray(made));
}

} // namespace
} // namespace pagebell
