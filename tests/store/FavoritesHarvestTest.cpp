#include "store/FavoritesHarvest.h"
#include "fakes/TempFolder.h"
#include "store/Clock.h"
#include "store/FileIo.h"
#include "store/InstallFile.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// A Favorites folder as a user who has collected shortcuts for years might have it.
class FavoritesHarvestTest : public testing::Test {
protected:
    void SetUp() override {
        Shortcut("a.url.url", "http://a/");
        Shortcut("Blog, News Site.url", "http://blog/?a=1,2");
        Shortcut("Crème 😀.url", "http://creme/");
        Write(favorites / "curly.txt", "curly hair\n");
        Write(favorites / "empty.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
        Shortcut("line\nbreak.url", "http://break/");
        Shortcut("Links/Same.url", "http://links/same");
        Shortcut("Links/deep/deeper/Bottom.url", "http://bottom/");
        fs::create_directory_symlink("..", favorites / "Links/up");
        fs::create_directory_symlink(outside, favorites / "Links/outside-url");
        Shortcut("News/Same.url", "http://news/same");
        // A link whose target is gone must not make its folder look unreadable.
        fs::create_symlink(outside / "gone", favorites / "News/gone");
        Write(favorites / "notes.md", "[InternetShortcut]\nURL=http://never/\n");
        Shortcut("天気予報.url", "http://weather/");
        Write(outside / "Elsewhere.url", "[InternetShortcut]\nURL=http://elsewhere/\n");
    }

    void Write(const fs::path& path, std::string_view text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Shortcut(const char* relative, const char* url) {
        Write(favorites / relative, std::string("[DEFAULT]\r\nBASEURL=") + url +
                                        "\r\n[InternetShortcut]\r\nURL=" + url +
                                        "\r\nIconIndex=0\r\n");
    }

    test::TempFolder folder;
    fs::path favorites = folder.Path() / "Favorites";
    fs::path outside = folder.Path() / "outside";
};

TEST_F(FavoritesHarvestTest, FindsEveryNameWithUrlInNameOrderWithoutFollowingFolderLinks) {
    std::vector<fs::path> found;
    std::vector<std::string> problems;
    EXPECT_EQ(FindFiles(favorites, "URL", true, &found, &problems), 10);
    const fs::path& f = favorites;
    EXPECT_THAT(found, ElementsAre(f / "a.url.url", f / "Blog, News Site.url", f / "Crème 😀.url",
                                   f / "curly.txt", f / "empty.url", f / "line\nbreak.url",
                                   f / "Links/deep/deeper/Bottom.url", f / "Links/Same.url",
                                   f / "News/Same.url", f / "天気予報.url"));
    EXPECT_THAT(problems, testing::IsEmpty());

    std::vector<fs::path> names;
    EXPECT_EQ(FindFiles(favorites / "News", "url", false, &names), 1);
    EXPECT_THAT(names, ElementsAre(fs::path("Same.url")));
    EXPECT_EQ(FindFiles(favorites, "url", true, nullptr), 10);
    EXPECT_EQ(FindFiles(favorites / "missing", "url", true, &names, &problems), 0);
    EXPECT_THAT(problems, testing::IsEmpty());
}

TEST_F(FavoritesHarvestTest, HarvestsShortcutsWithAnAddressIntoInstallLines) {
    const FavoritesHarvest harvest = HarvestFavoriteShortcuts(favorites);
    EXPECT_THAT(harvest.renamed, ElementsAre("Crème 😀.url", "line\nbreak.url"));
    EXPECT_THAT(harvest.problems, testing::IsEmpty());

    // What the install file holds reads back whole, names with commas and blanks included.
    const fs::path file = folder.Path() / kFavoritesInstallFileName;
    WriteFileAtomically(file, JoinInstallLines(harvest.lines));
    FakeClock clock(0);
    TUrlList list(clock);
    list.LoadUrlFile(file);
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < list.Count(); ++i) {
        entries.emplace_back(list.KeyAt(i), list.UrlAt(i)->Url);
        EXPECT_EQ(list.UrlAt(i)->Kind, -1);
        EXPECT_EQ(list.UrlAt(i)->Setsumei, " ");
    }
    using Entry = std::pair<std::string, std::string>;
    EXPECT_THAT(entries,
                ElementsAre(Entry{"a", "http://a/"}, Entry{"Blog, News Site", "http://blog/?a=1,2"},
                            Entry{"Cr?me ?", "http://creme/"}, Entry{"line?break", "http://break/"},
                            Entry{"Bottom", "http://bottom/"}, Entry{"Same", "http://links/same"},
                            Entry{"Same", "http://news/same"},
                            Entry{"\x93\x56\x8b\x43\x97\x5c\x95\xf1", "http://weather/"}));

    // Each line tells which shortcut it came from, by its path below the Favorites folder.
    std::vector<std::string> origins;
    for (const HarvestOrigin& origin : harvest.origins) {
        EXPECT_EQ(origin.kind, HarvestOrigin::Kind::kFavoritesFolder);
        origins.push_back(origin.where);
    }
    EXPECT_THAT(origins, ElementsAre("a.url.url", "Blog, News Site.url", "Crème 😀.url",
                                     "line\nbreak.url", "Links/deep/deeper/Bottom.url",
                                     "Links/Same.url", "News/Same.url", "天気予報.url"));
}

// A damaged shortcut whose address runs into zero bytes must not end the install file's text
// early: the shortcuts after it are kept.
TEST_F(FavoritesHarvestTest, ZeroBytesInAnAddressLoseNoLaterShortcut) {
    Write(favorites / "Broken.url",
          std::string_view("[InternetShortcut]\r\nURL=http://broken/\0\0\0\0\r\n", 44));
    const FavoritesHarvest harvest = HarvestFavoriteShortcuts(favorites);
    const fs::path file = folder.Path() / kFavoritesInstallFileName;
    WriteFileAtomically(file, JoinInstallLines(harvest.lines));
    FakeClock clock(0);
    TUrlList list(clock);
    list.LoadUrlFile(file);
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.KeyAt(2), "Broken");
    EXPECT_EQ(list.UrlAt(2)->Url, "http://broken/");
    EXPECT_EQ(list.UrlAt(8)->Url, "http://weather/");
}

TEST_F(FavoritesHarvestTest, NoFavoritesFolderGivesNoLines) {
    const FavoritesHarvest harvest = HarvestFavoriteShortcuts(folder.Path() / "none");
    EXPECT_THAT(harvest.lines, testing::IsEmpty());
    EXPECT_THAT(harvest.problems, testing::IsEmpty());
    EXPECT_EQ(JoinInstallLines(harvest.lines), "");
}

// Run as a user without the right to read one sub-folder (root reads everything, so a root
// run drops to the unprivileged "nobody" in a child process first).
TEST_F(FavoritesHarvestTest, UnreadableSubFolderIsReportedAndTheRestHarvested) {
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(favorites / "News", fs::perms::none);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(3);
            }
            const FavoritesHarvest harvest = HarvestFavoriteShortcuts(favorites);
            const bool named = harvest.problems.size() == 1 &&
                               harvest.problems[0].find("/Favorites/News") != std::string::npos;
            std::fprintf(stderr, "%zu lines, problem named: %d\n", harvest.lines.size(), named);
            _exit(0);
        },
        testing::ExitedWithCode(0), "7 lines, problem named: 1");
    fs::permissions(favorites / "News", fs::perms::owner_all);
}

} // namespace
} // namespace pagebell
