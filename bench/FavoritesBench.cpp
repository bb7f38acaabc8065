// The favourites harvest over a large Favorites folder, next to `grep -r URL=` over the same
// tree, which opens and reads every file the way the harvest must:
//   BM_HarvestFavorites      finds every file whose name holds "url", reads each shortcut's
//                            address and builds the install file's lines
//   BM_HarvestAndWriteInstallFile  the same, then writes the install file safely (temporary
//                            file, fsync, rename), as the favourites command does
//   BM_GrepRecursive         `grep -r URL= <tree>` started as a process, output discarded
// The tree: 10,000 shortcuts in 200 folders (20 chains of 10 nested folders, 50 shortcuts in
// each folder), a third of the names Japanese. Times are wall-clock; the page cache is warm
// after the first iteration for all three.

#include "ScratchFolder.h"

#include "store/FavoritesHarvest.h"
#include "store/FileIo.h"
#include "store/InstallFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pagebell {
namespace {

constexpr int kChains = 20;
constexpr int kDepth = 10;
constexpr int kShortcutsPerFolder = 50;
constexpr int kShortcuts = kChains * kDepth * kShortcutsPerFolder;

std::string ShortcutText(int number) {
    const std::string url = "https://www.example.com/section/" + std::to_string(number % 97) +
                            "/page-" + std::to_string(number) + ".html?ref=favorites";
    return "[DEFAULT]\r\nBASEURL=" + url + "\r\n[InternetShortcut]\r\nURL=" + url +
           "\r\nIDList=\r\nHotKey=0\r\nIconFile=https://www.example.com/favicon.ico\r\n"
           "IconIndex=1\r\n";
}

std::string ShortcutName(int number) {
    return (number % 3 == 0 ? "お気に入りのページ " : "Favourite page ") + std::to_string(number) +
           ".url";
}

// Built once for the whole run.
const std::filesystem::path& FavoritesTree() {
    static ScratchFolder scratch;
    static const std::filesystem::path tree = [] {
        const std::filesystem::path root = scratch.Path() / "Favorites";
        int number = 0;
        for (int chain = 0; chain < kChains; ++chain) {
            std::filesystem::path folder = root / ("Chain " + std::to_string(chain));
            for (int depth = 0; depth < kDepth; ++depth) {
                folder /= "Level " + std::to_string(depth);
                std::filesystem::create_directories(folder);
                for (int i = 0; i < kShortcutsPerFolder; ++i, ++number) {
                    std::ofstream(folder / ShortcutName(number), std::ios::binary)
                        << ShortcutText(number);
                }
            }
        }
        return root;
    }();
    return tree;
}

void BM_HarvestFavorites(benchmark::State& state) {
    const std::filesystem::path& tree = FavoritesTree();
    for (auto _ : state) {
        FavoritesHarvest harvest = HarvestFavoriteShortcuts(tree);
        if (harvest.lines.size() != kShortcuts) {
            state.SkipWithError("not every shortcut was harvested");
        }
        benchmark::DoNotOptimize(harvest);
    }
}

void BM_HarvestAndWriteInstallFile(benchmark::State& state) {
    const std::filesystem::path& tree = FavoritesTree();
    ScratchFolder output;
    const std::filesystem::path file = output.Path() / kFavoritesInstallFileName;
    for (auto _ : state) {
        WriteFileAtomically(file, JoinInstallLines(HarvestFavoriteShortcuts(tree).lines));
    }
}

void BM_GrepRecursive(benchmark::State& state) {
    const std::string tree = FavoritesTree().string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string grep = "grep", recursive = "-r", pattern = "URL=";
    char* argv[] = {grep.data(), recursive.data(), pattern.data(), const_cast<char*>(tree.c_str()),
                    nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, "grep", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("grep could not be started");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("grep failed");
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

BENCHMARK(BM_HarvestFavorites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HarvestAndWriteInstallFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepRecursive)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pagebell
