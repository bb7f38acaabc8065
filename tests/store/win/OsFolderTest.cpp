/*
 * Checks folder listing, opening and shortcut harvesting against real files on disk. Before each
 * test the fixture builds a small Favorites tree beside an outside folder, and tries to link the
 * one to the other. The tests then open Favorites through OsFolder, or hand its path to the
 * harvest, and compare names, kinds and error kinds. Whether the link was made is kept in the
 * fixture, so expectations about it are added only when it exists.
 */
#include "store/OsFolder.h"
#include "store/FavoritesHarvest.h"
#include "store/win/FolderLink.h"
#include "store/win/StoreScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <windows.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

class OsFolderTest : public testing::Test {
protected:
    // Favorites\News\a.url, Favorites\日本語.url, Favorites\Elsewhere -> a folder outside.
    void SetUp() override {
        fs::create_directories(favorites / "News");
        fs::create_directories(outside);
        std::ofstream(favorites / "News" / "a.url") << "[InternetShortcut]\r\nURL=http://a/\r\n";
        std::ofstream(favorites / L"日本語.url") << "[InternetShortcut]\r\nURL=http://j/\r\n";
        std::ofstream(outside / "hidden.url") << "[InternetShortcut]\r\nURL=http://h/\r\n";
        linked = MakeFolderLink(favorites / "Elsewhere", outside);
    }

    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both initialisers call scratch.Path().
    StoreScratchFolder scratch;
    fs::path favorites = scratch.Path() / "Favorites";
    fs::path outside = scratch.Path() / "Outside";
    bool linked = false;
};

TEST_F(OsFolderTest, ListsNamesAsUtf8WithTheirKinds) {
    OsError error;
    const OsFolder folder = OsFolder::Open(favorites, error);
    ASSERT_TRUE(folder.IsOpen()) << SystemWording(error);
    std::vector<FolderEntry> entries;
    // List gives back something that tests true on failure, hence the ASSERT_FALSE for success.
    ASSERT_FALSE(folder.List(entries));
    std::vector<std::pair<std::string, EntryKind>> found;
    for (const FolderEntry& entry : entries) {
        found.emplace_back(entry.name, entry.kind);
    }
    // a.url is absent because it sits inside News: only direct children are listed. The comparison
    // ignores order.
    std::vector<std::pair<std::string, EntryKind>> expected = {
        {"News", EntryKind::kFolder}, {"日本語.url", EntryKind::kRegularFile}};
    if (linked) {
        expected.emplace_back("Elsewhere", EntryKind::kLinkToFolder);
    }
    EXPECT_THAT(found, testing::UnorderedElementsAreArray(expected));
}

TEST_F(OsFolderTest, OpensWhatIsInsideByItsUtf8Name) {
    OsError error;
    const OsFolder folder = OsFolder::Open(favorites, error);
    ASSERT_TRUE(folder.IsOpen());
    const OsFile file = folder.OpenToReadWithoutWaiting("日本語.url", error);
    EXPECT_TRUE(file.IsOpen()) << SystemWording(error);
    EXPECT_TRUE(folder.OpenSubfolder("News", error).IsOpen()) << SystemWording(error);
}

TEST_F(OsFolderTest, WhatIsNoPlainFolderIsNotEntered) {
    OsError error;
    const OsFolder folder = OsFolder::Open(favorites, error);
    ASSERT_TRUE(folder.IsOpen());
    struct Case {
        const char* name;
        OsErrorKind kind;
    };
    // An existing file and an absent name must fail with different kinds, so a bare failure to
    // open is not enough to pass.
    std::vector<Case> cases = {{"日本語.url", OsErrorKind::kNotFolder},
                               {"gone", OsErrorKind::kMissing}};
    if (linked) {
        cases.push_back({"Elsewhere", OsErrorKind::kLink});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(folder.OpenSubfolder(c.name, error).IsOpen());
        EXPECT_EQ(KindOf(error), c.kind) << SystemWording(error);
    }
    EXPECT_FALSE(OsFolder::Open(scratch.Path() / "gone", error).IsOpen());
    EXPECT_EQ(KindOf(error), OsErrorKind::kMissing);
}

// The Favorites' own shortcuts are harvested, a name outside the ANSI code page included; a
// link to a folder elsewhere leads out of them and is not followed.
TEST_F(OsFolderTest, HarvestTakesTheFavoritesButNotWhatALinkLeadsTo) {
    const FavoritesHarvest harvest = HarvestFavoriteShortcuts(favorites);
    EXPECT_THAT(harvest.problems, testing::IsEmpty());
    // Fatal on mismatch, since the next line indexes both entries. They are joined so that the
    // checks do not depend on harvest order.
    ASSERT_EQ(harvest.lines.size(), 2u);
    const std::string all = harvest.lines[0] + harvest.lines[1];
    EXPECT_NE(all.find("http://a/"), std::string::npos) << all;
    EXPECT_NE(all.find("http://j/"), std::string::npos) << all;
    // hidden.url lies outside Favorites, so its address could appear only by going through
    // Elsewhere.
    EXPECT_EQ(all.find("http://h/"), std::string::npos) << all;
}

} // namespace
} // namespace pagebell
