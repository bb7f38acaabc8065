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
//
// Built with the Qt program, the browsers' bookmarks too, 10,000 in the same shape of folders:
//   BM_HarvestFirefox        XdgBrowserBookmarks::Collect on a home with one Firefox profile:
//                            profiles.ini, places.sqlite opened immutable, every bookmark
//                            read, the tree walked in Firefox's order, the addresses checked
//   BM_HarvestFirefoxRunning the same while a connection holds the file locked with 300 more
//                            bookmarks in its write-ahead log: the file and log are copied first
//   BM_SqliteCli             `sqlite3 'file:...?immutable=1' "SELECT title, url ... JOIN ..."`
//                            started as a process, output discarded: the same rows, no tree
//   BM_HarvestChromium       Collect on a home with one Chromium profile: its Bookmarks file
//                            read, parsed and walked
//   BM_GrepChromium          `grep "url": <Bookmarks>` started as a process, output discarded
//   BM_JqChromium            `jq -r '.roots[] | .. | objects | select(.type == "url") | .url'`
//                            on the same file: a JSON parser in C doing the same walk
//   BM_FavoritesCommandLines the favourites command's whole harvest on all three sources
//                            (30,000 candidates): the shortcuts, both browsers, the key names
//                            and the check for addresses offered twice

#include "ScratchFolder.h"

#include "store/FavoritesHarvest.h"
#include "store/FileIo.h"
#include "store/InstallFile.h"

#ifdef PAGEBELL_BENCH_BOOKMARKS
#include "forms/BookmarkLines.h"
#include "platform/BrowserFixtures.h"
#include "platform/linux/XdgBrowserBookmarks.h"
#endif

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Runs a program with its output to /dev/null until it ends, once per iteration.
void RunProgram(benchmark::State& state, std::vector<std::string> arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    double childCpuMs = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("the program could not be started");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const auto micros = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
        };
        childCpuMs += (micros(usage.ru_utime) + micros(usage.ru_stime)) / 1e3;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
        }
    }
    // The program's own processor time, which the CPU column (this process's) leaves out.
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childCpuMs, benchmark::Counter::kAvgIterations);
    posix_spawn_file_actions_destroy(&actions);
}

void BM_GrepRecursive(benchmark::State& state) {
    RunProgram(state, {"grep", "-r", "URL=", FavoritesTree().string()});
}

BENCHMARK(BM_HarvestFavorites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HarvestAndWriteInstallFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepRecursive)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PAGEBELL_BENCH_BOOKMARKS

constexpr int kHeldBookmarks = 300;

std::string PageTitle(int number) {
    return (number % 3 == 0 ? "ブックマークのページ " : "Bookmarked page ") +
           std::to_string(number);
}

std::string PageUrl(const char* browser, int number) {
    return std::string("https://www.example.com/section/") + std::to_string(number % 97) +
           "/page-" + std::to_string(number) + ".html?ref=" + browser;
}

// Folders in the Favorites tree's shape: 20 chains of 10 nested folders, 50 bookmarks each.
template <typename Node>
std::vector<Node> Chains(const char* browser, Node (*folder)(std::string, std::vector<Node>),
                         const std::function<Node(std::string, std::string)>& leaf) {
    std::vector<Node> chains;
    int number = 0;
    for (int chain = 0; chain < kChains; ++chain) {
        std::vector<std::vector<Node>> levels(kDepth);
        for (int depth = 0; depth < kDepth; ++depth) {
            for (int i = 0; i < kShortcutsPerFolder; ++i, ++number) {
                levels[depth].push_back(leaf(PageTitle(number), PageUrl(browser, number)));
            }
        }
        Node inner = folder("Level " + std::to_string(kDepth - 1), levels[kDepth - 1]);
        for (int depth = kDepth - 2; depth >= 0; --depth) {
            levels[depth].push_back(std::move(inner));
            inner = folder("Level " + std::to_string(depth), levels[depth]);
        }
        chains.push_back(folder("Chain " + std::to_string(chain), {std::move(inner)}));
    }
    return chains;
}

struct BrowserHomes {
    ScratchFolder scratch;
    std::filesystem::path firefoxHome, runningHome, chromiumHome, places, bookmarksFile;
    std::unique_ptr<test::HeldPlaces> running;
};

// Built once for the whole run.
BrowserHomes& Homes() {
    static BrowserHomes built;
    static const bool ready = [] {
        using test::PlacesItem;
        test::PlacesTree tree;
        tree.menu = Chains<PlacesItem>(
            "firefox", &PlacesItem::Folder, [](std::string title, std::string url) {
                return PlacesItem::Bookmark(std::move(title), std::move(url));
            });
        const auto firefox = [&](const std::filesystem::path& home) {
            const std::filesystem::path root = home / ".mozilla/firefox";
            test::WriteProfilesIni(root, {"bench.default-release"});
            test::WritePlaces(root / "bench.default-release/places.sqlite", tree);
            return root / "bench.default-release/places.sqlite";
        };
        built.firefoxHome = built.scratch.Path() / "firefox";
        built.places = firefox(built.firefoxHome);
        built.runningHome = built.scratch.Path() / "running";
        built.running = std::make_unique<test::HeldPlaces>(firefox(built.runningHome), "WAL");
        // Added in one go, as a restored backup or a sync would: the log stays small, as
        // Firefox's does by checkpointing every 512 KiB.
        test::Exec(built.running->Db(), "BEGIN");
        for (int i = 0; i < kHeldBookmarks; ++i) {
            built.running->Committed(PageTitle(i), PageUrl("recent", i));
        }
        test::Exec(built.running->Db(), "COMMIT");

        using test::ChromiumNode;
        built.chromiumHome = built.scratch.Path() / "chromium";
        built.bookmarksFile = built.chromiumHome / ".config/chromium/Default/Bookmarks";
        test::WriteChromiumBookmarks(
            built.bookmarksFile,
            Chains<ChromiumNode>("chromium", &ChromiumNode::Folder, &ChromiumNode::Url), {}, {});
        return true;
    }();
    benchmark::DoNotOptimize(ready);
    return built;
}

// `file`: the browser's store, whose size is reported as the bytes processed.
void Collect(benchmark::State& state, const std::filesystem::path& home, std::size_t expected,
             const std::filesystem::path& file) {
    const XdgBrowserBookmarks browsers(home, home / ".config");
    for (auto _ : state) {
        BookmarkHarvest harvest = browsers.Collect();
        if (harvest.bookmarks.size() != expected || !harvest.problems.empty()) {
            state.SkipWithError("not every bookmark was harvested");
        }
        benchmark::DoNotOptimize(harvest);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

void BM_HarvestFirefox(benchmark::State& state) {
    Collect(state, Homes().firefoxHome, kShortcuts, Homes().places);
}

void BM_HarvestFirefoxRunning(benchmark::State& state) {
    Collect(state, Homes().runningHome, kShortcuts + kHeldBookmarks, Homes().places);
}

void BM_SqliteCli(benchmark::State& state) {
    RunProgram(state, {"sqlite3", "file:" + Homes().places.string() + "?immutable=1",
                       "SELECT b.title, p.url FROM moz_bookmarks b JOIN moz_places p "
                       "ON p.id = b.fk WHERE b.type = 1"});
}

void BM_HarvestChromium(benchmark::State& state) {
    Collect(state, Homes().chromiumHome, kShortcuts, Homes().bookmarksFile);
}

void BM_GrepChromium(benchmark::State& state) {
    RunProgram(state, {"grep", "\"url\":", Homes().bookmarksFile.string()});
}

void BM_JqChromium(benchmark::State& state) {
    RunProgram(state, {"jq", "-r", ".roots[] | .. | objects | select(.type == \"url\") | .url",
                       Homes().bookmarksFile.string()});
}

void BM_FavoritesCommandLines(benchmark::State& state) {
    const std::filesystem::path home = Homes().scratch.Path() / "both";
    if (!std::filesystem::exists(home)) {
        std::filesystem::create_directories(home / ".config");
        std::filesystem::create_directory_symlink(Homes().firefoxHome / ".mozilla",
                                                  home / ".mozilla");
        std::filesystem::create_directory_symlink(Homes().chromiumHome / ".config/chromium",
                                                  home / ".config/chromium");
    }
    const XdgBrowserBookmarks browsers(home, home / ".config");
    for (auto _ : state) {
        FavoritesHarvest harvest = HarvestFavoriteShortcuts(FavoritesTree());
        AddBookmarkLines(harvest, browsers.Collect());
        if (harvest.lines.size() != 3 * kShortcuts) {
            state.SkipWithError("not every candidate was offered");
        }
        benchmark::DoNotOptimize(harvest);
    }
}

BENCHMARK(BM_HarvestFirefox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HarvestFirefoxRunning)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteCli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HarvestChromium)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepChromium)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JqChromium)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FavoritesCommandLines)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace
} // namespace pagebell
