/*
 * Runs the search for shortcuts, and the harvest of their addresses, over the folder tree of
 * FavoritesFixture. The harvested lines are joined, written to an install file and loaded into a
 * TUrlList, so that comparing the loaded entries checks the writing and the reading together.
 * Expected names that include the one with a line break pass through Relative first, since that
 * file exists only on some systems.
 */
#include "store/FavoritesHarvest.h"
#include "store/Clock.h"
#include "store/FavoritesFixture.h"
#include "store/FileIo.h"
#include "store/InstallFile.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;
using FavoritesHarvestTest = test::FavoritesFixture;

// What the fixture gives, in the order found, with / between folders; what comes of the name
// with a line break ("line\nbreak.url") only where the system allows one.
std::vector<std::string> Relative(std::vector<std::string> names) {
    if (!test::NamesMayHoldControlCharacters()) {
        std::erase_if(names,
                      [](const std::string& name) { return name.find("break") != name.npos; });
    }
    return names;
}

TEST_F(FavoritesHarvestTest, FindsEveryNameWithUrlInNameOrderWithoutFollowingFolderLinks) {
    std::vector<fs::path> expected;
    // The pattern may stand anywhere in the file name and in either case: "URL" finds curly.txt,
    // but not notes.md, which has it only in its contents. The order ignores case too and lists a
    // folder's files at the folder's own place, so Links/deep comes before Links/Same.url although
    // a capital S is the lower byte.
    for (const std::string& name :
         Relative({"a.url.url", "Blog, News Site.url", "Crème 😀.url", "curly.txt", "empty.url",
                   "line\nbreak.url", "Links/deep/deeper/Bottom.url", "Links/Same.url",
                   "News/Same.url", "天気予報.url"})) {
        expected.push_back(In(name));
    }
    const auto count = static_cast<std::int32_t>(expected.size());
    std::vector<fs::path> found;
    std::vector<std::string> problems;
    EXPECT_EQ(FindFiles(favorites, "URL", true, &found, &problems), count);
    EXPECT_THAT(found, ElementsAreArray(expected));
    EXPECT_THAT(problems, testing::IsEmpty());

    std::vector<fs::path> names;
    // With false the bare file name comes back instead of the whole path. Further down, a null
    // list still gives the count, and a missing folder counts as no files, not as a problem.
    EXPECT_EQ(FindFiles(favorites / "News", "url", false, &names), 1);
    EXPECT_THAT(names, testing::ElementsAre(fs::path("Same.url")));
    EXPECT_EQ(FindFiles(favorites, "url", true, nullptr), count);
    EXPECT_EQ(FindFiles(favorites / "missing", "url", true, &names, &problems), 0);
    EXPECT_THAT(problems, testing::IsEmpty());
}

TEST_F(FavoritesHarvestTest, HarvestsShortcutsWithAnAddressIntoInstallLines) {
    const FavoritesHarvest harvest = HarvestFavoriteShortcuts(favorites);
    // CP932 has no bytes for è and 😀, and a line break cannot stay in a key; the loaded keys below
    // show a ? in each of these places.
    EXPECT_THAT(harvest.renamed, ElementsAreArray(Relative({"Crème 😀.url", "line\nbreak.url"})));
    EXPECT_THAT(harvest.problems, testing::IsEmpty());

    // What the install file holds reads back whole, names with commas and blanks included.
    const fs::path file = folder.Path() / PathFromUtf8(kFavoritesInstallFileName);
    WriteFileAtomically(file, JoinInstallLines(harvest.lines));
    FakeClock clock(0);
    TUrlList list(clock);
    list.LoadUrlFile(file);
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) {
        entries.push_back(list.KeyAt(i) + " " + list.UrlAt(i)->Url);
        EXPECT_EQ(list.UrlAt(i)->Kind, -1);
        EXPECT_EQ(list.UrlAt(i)->Setsumei, " ");
    }
    // curly.txt and empty.url hold no address and give no entry. Both endings of a.url.url are
    // gone from its key, and the two shortcuts named Same stay two entries. The last key is 天気予報
    // in CP932, while the literals before it are plain ASCII.
    EXPECT_THAT(
        entries,
        ElementsAreArray(Relative(
            {"a http://a/", "Blog, News Site http://blog/?a=1,2", "Cr?me ? http://creme/",
             "line?break http://break/", "Bottom http://bottom/", "Same http://links/same",
             "Same http://news/same", "\x93\x56\x8b\x43\x97\x5c\x95\xf1 http://weather/"})));

    // Each line tells which shortcut it came from, by its path below the Favorites folder, with
    // the system's own separator.
    std::vector<std::string> origins;
    // The origins run in the order of the lines and hold the names as they were before a ? was put
    // in.
    for (const HarvestOrigin& origin : harvest.origins) {
        EXPECT_EQ(origin.kind, HarvestOrigin::Kind::kFavoritesFolder);
        origins.push_back(origin.where);
    }
    std::vector<std::string> expected;
    for (const std::string& name : Relative({"a.url.url", "Blog, News Site.url", "Crème 😀.url",
                                             "line\nbreak.url", "Links/deep/deeper/Bottom.url",
                                             "Links/Same.url", "News/Same.url", "天気予報.url"})) {
        expected.push_back(Utf8FromPath(PathFromUtf8(name).make_preferred()));
    }
    EXPECT_THAT(origins, ElementsAreArray(expected));
}

// A damaged shortcut whose address runs into zero bytes must not end the install file's text
// early: the shortcuts after it are kept.
TEST_F(FavoritesHarvestTest, ZeroBytesInAnAddressLoseNoLaterShortcut) {
    // The length is given because a view made from the literal alone would end at the first zero
    // byte. It is 20 bytes for the heading line, 18 for the key and address, 4 zeros and 2 for the
    // line end.
    Write(favorites / "Broken.url",
          std::string_view("[InternetShortcut]\r\nURL=http://broken/\0\0\0\0\r\n", 44));
    const FavoritesHarvest harvest = HarvestFavoriteShortcuts(favorites);
    const fs::path file = folder.Path() / PathFromUtf8(kFavoritesInstallFileName);
    WriteFileAtomically(file, JoinInstallLines(harvest.lines));
    FakeClock clock(0);
    TUrlList list(clock);
    list.LoadUrlFile(file);
    ASSERT_EQ(list.Count(), static_cast<int>(harvest.lines.size()));
    ASSERT_GE(list.Count(), 3);
    // Broken sorts third, after Blog and before Crème; the check of the last entry shows that the
    // text behind the zero bytes was read to its end.
    EXPECT_EQ(list.KeyAt(2), "Broken");
    EXPECT_EQ(list.UrlAt(2)->Url, "http://broken/");
    EXPECT_EQ(list.UrlAt(list.Count() - 1)->Url, "http://weather/");
}

TEST_F(FavoritesHarvestTest, NoFavoritesFolderGivesNoLines) {
    const FavoritesHarvest harvest = HarvestFavoriteShortcuts(folder.Path() / "none");
    EXPECT_THAT(harvest.lines, testing::IsEmpty());
    EXPECT_THAT(harvest.problems, testing::IsEmpty());
    EXPECT_EQ(JoinInstallLines(harvest.lines), "");
}

} // namespace
} // namespace pagebell
