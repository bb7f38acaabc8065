#include "store/FavoritesFixture.h"
#include "store/FavoritesHarvest.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;
using FavoritesHarvestPosixTest = test::FavoritesFixture;

// Run as a user without the right to read one sub-folder (root reads everything, so a root
// run drops to the unprivileged "nobody" in a child process first).
TEST_F(FavoritesHarvestPosixTest, UnreadableSubFolderIsReportedAndTheRestHarvested) {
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
