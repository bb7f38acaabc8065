// The whole program from outside, next to a bare Qt tray program (bare_tray) on the same
// display, in the same run:
//   startup  time from starting the process to its tray icon being embedded, pairs taken in
//            turn (bare first in even pairs, Pagebell first in odd ones)
//   memory   resident memory after start (after Pagebell's first dispatcher tick), after five
//            pages have opened one by one in a stand-in browser registered as the desktop's
//            default, and after a day of idle ticks on a clock that libfaketime runs fast
//   idle     CPU time, wake-ups (voluntary context switches) per thread and ticks over a
//            window of real time, side by side with the bare program and with the bare
//            program running an empty timer each minute
// Pagebell runs as a returning user: a copy of the program in a scratch folder, with a
// url.dat of sample entries, none of them due for a day at least. Needs DISPLAY (an X
// server with an XEmbed notification area, no window manager) and, for memory, libfaketime.
#include "ChildProcess.h"
#include "ProcessStats.h"
#include "SampleUrlList.h"
#include "ScratchFolder.h"
#include "TrayWatch.h"

#include "store/ByteStream.h"
#include "store/Clock.h"
#include "store/Url.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pagebell::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kEmbedTimeout = seconds(30);
constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

struct Options {
    std::string mode;
    fs::path pagebell;
    fs::path bare;
    int pairs = 10;
    int entries = 1000;
    int idleSeconds = 120;
    int daySeconds = 120; // real seconds for a simulated day
};

[[noreturn]] void Usage() {
    std::fputs("usage: resident_bench startup|memory|idle --pagebell PATH --bare PATH\n"
               "       [--pairs N] [--entries N] [--seconds N] [--day-seconds N]\n",
               stderr);
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    if (argc < 2) {
        Usage();
    }
    Options options;
    options.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--pagebell") {
            options.pagebell = value;
        } else if (name == "--bare") {
            options.bare = value;
        } else if (name == "--pairs") {
            options.pairs = std::stoi(value);
        } else if (name == "--entries") {
            options.entries = std::stoi(value);
        } else if (name == "--seconds") {
            options.idleSeconds = std::stoi(value);
        } else if (name == "--day-seconds") {
            options.daySeconds = std::stoi(value);
        } else {
            Usage();
        }
    }
    if (options.pagebell.empty() || options.bare.empty()) {
        Usage();
    }
    return options;
}

constexpr int kPagesOpened = 5;
// The first tick comes 5 s after start; the pages fall due one at a time after it, far enough
// apart that each opens alone rather than waiting in the popup list with the next.
constexpr double kFirstPageDueSeconds = 8;
constexpr double kPageSpacingSeconds = 3;

// The sample entries, every armed one due between two and 700 days from now: none falls due
// during a simulated day. `duePages` more entries fall due one after another soon after start.
std::string UrlDat(int entries, int duePages = 0) {
    FakeClock clock;
    TUrlList list(clock);
    const std::string sample = MakeSampleUrlFile(entries);
    ByteReader in(sample, "sample");
    list.LoadUrls(in);
    const double now = SystemClock().Now();
    for (int i = 0; i < list.Count(); ++i) {
        TUrl* url = list.UrlAt(i);
        if (url->Active() != 0) {
            url->SetNextTime(now + 2 + (i % 700) + (i % 1440) / 1440.0);
        }
    }
    for (int page = 0; page < duePages; ++page) {
        TUrl* url = list.AddKey("page " + std::to_string(page + 1));
        url->Url = "https://example.com/page/" + std::to_string(page + 1);
        url->Kind = 0;
        url->SetActive(1);
        url->SetNextTime(now + (kFirstPageDueSeconds + page * kPageSpacingSeconds) / 86400.0);
    }
    ByteWriter out;
    list.SaveUrls(out);
    return out.Bytes();
}

// A desktop user's folders in the scratch folder, a copy of Pagebell in its own folder (its
// data folder, as unpacked) with the helper that opens pages beside it, a url.dat, and a
// stand-in web browser registered as the desktop's default that logs each start.
class Installation {
public:
    Installation(const Options& options) : entries_(options.entries) {
        fs::create_directories(Home() / ".config");
        fs::create_directories(App());
        fs::create_directories(scratch_.Path() / "runtime");
        fs::permissions(scratch_.Path() / "runtime", fs::perms::owner_all);
        fs::copy_file(options.pagebell, App() / "pagebell");
        const fs::path opener = options.pagebell.parent_path() / "pagebell-open";
        if (fs::exists(opener)) {
            fs::copy_file(opener, App() / "pagebell-open");
        }
        InstallBrowser();
        urlDat_ = UrlDat(options.entries);
        ResetData();
    }
    fs::path Home() const { return scratch_.Path() / "home"; }
    fs::path App() const { return scratch_.Path() / "app"; }
    fs::path Log(const std::string& name) const { return scratch_.Path() / (name + ".log"); }
    // Each start of the stand-in browser is one line of this file.
    fs::path BrowserLog() const { return Log("browser"); }
    // The entries with `duePages` of them falling due soon, instead of none.
    void ResetData(int duePages) {
        urlDat_ = UrlDat(entries_, duePages);
        ResetData();
    }
    void ResetData() const {
        std::FILE* file = std::fopen((App() / "url.dat").c_str(), "wb");
        std::fwrite(urlDat_.data(), 1, urlDat_.size(), file);
        std::fclose(file);
    }
    std::map<std::string, std::string> Environment(bool fastClock, int speed) const {
        std::map<std::string, std::string> changes = {
            {"HOME", Home().string()},
            {"XDG_CONFIG_HOME", (Home() / ".config").string()},
            {"XDG_DATA_HOME", (Home() / ".local/share").string()},
            {"XDG_CACHE_HOME", (Home() / ".cache").string()},
            {"XDG_RUNTIME_DIR", (scratch_.Path() / "runtime").string()},
            {"LANG", "C.UTF-8"},
            {"QT_QPA_PLATFORM", "xcb"},
            // Pagebell says "tick:" on its standard error at every tick.
            {"QT_LOGGING_RULES", "pagebell.dispatcher.debug=true"},
        };
        if (fastClock) {
            changes["LD_PRELOAD"] = kFakeTimeLibrary;
            changes["FAKETIME"] = "+0 x" + std::to_string(speed);
            changes["FAKETIME_DONT_FAKE_MONOTONIC"] = "0";
        }
        return EnvironmentWith(changes);
    }

private:
    void InstallBrowser() const {
        const fs::path browser = scratch_.Path() / "browser/web";
        fs::create_directories(browser.parent_path());
        std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> '" << BrowserLog().string() << "'\n";
        fs::permissions(browser, fs::perms::owner_all);
        const fs::path applications = Home() / ".local/share/applications";
        fs::create_directories(applications);
        std::ofstream(applications / "bench-browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Browser\nExec=\"" << browser.string()
            << "\" %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;text/html;\n";
        std::ofstream(Home() / ".config/mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/https=bench-browser.desktop\n"
            << "x-scheme-handler/http=bench-browser.desktop\ntext/html=bench-browser.desktop\n";
    }

    ScratchFolder scratch_;
    int entries_;
    std::string urlDat_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool WaitFor(const auto& condition, Clock::duration timeout) {
    const auto until = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

struct Started {
    std::unique_ptr<ChildProcess> process;
    double msToIcon = 0;
};

Started StartAndWaitForIcon(TrayWatch& watch, const fs::path& program,
                            const std::map<std::string, std::string>& environment,
                            const fs::path& log) {
    watch.Arm();
    const auto start = Clock::now();
    Started started;
    started.process = std::make_unique<ChildProcess>(program, environment, log);
    if (!watch.WaitForEmbedded(kEmbedTimeout)) {
        throw std::runtime_error(program.string() + ": no tray icon was embedded");
    }
    started.msToIcon = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return started;
}

int RunStartup(const Options& options, TrayWatch& watch) {
    const Installation installation(options);
    const auto environment = installation.Environment(false, 1);
    std::vector<double> bare;
    std::vector<double> pagebell;
    std::vector<double> ratios;
    // One of each first, unmeasured: the file cache and the fonts' caches warm up.
    for (int pair = -1; pair < options.pairs; ++pair) {
        double times[2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const bool isBare = (turn == 0) == (pair % 2 == 0);
            installation.ResetData();
            Started started =
                StartAndWaitForIcon(watch, isBare ? options.bare : installation.App() / "pagebell",
                                    environment, installation.Log(isBare ? "bare" : "pagebell"));
            started.process->Stop();
            times[isBare ? 0 : 1] = started.msToIcon;
        }
        if (pair < 0) {
            continue;
        }
        bare.push_back(times[0]);
        pagebell.push_back(times[1]);
        ratios.push_back(times[1] / times[0]);
        std::printf("pair %2d: bare %7.1f ms  pagebell %7.1f ms  ratio %.3f\n", pair + 1, times[0],
                    times[1], times[1] / times[0]);
    }
    std::printf("RESULT startup entries=%d pairs=%d bare_ms=%.1f pagebell_ms=%.1f "
                "ratio_of_medians=%.3f median_ratio=%.3f\n",
                options.entries, options.pairs, Median(bare), Median(pagebell),
                Median(pagebell) / Median(bare), Median(ratios));
    return 0;
}

double MiB(std::uint64_t kib) {
    return static_cast<double>(kib) / 1024.0;
}

int CountLines(const fs::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

// Pages opened through the desktop's default browser, one at a time, on the real clock: the
// memory that opening pages brings in and keeps.
void RunMemoryAfterPagesOpened(Installation& installation, const Options& options,
                               TrayWatch& watch) {
    installation.ResetData(kPagesOpened);
    fs::remove(installation.BrowserLog());
    const auto environment = installation.Environment(false, 1);
    Started bare = StartAndWaitForIcon(watch, options.bare, environment, installation.Log("bare"));
    Started pagebell = StartAndWaitForIcon(watch, installation.App() / "pagebell", environment,
                                           installation.Log("pagebell"));
    const auto allOpened = [&] {
        return pagebell.process->CountLogLines(": opened page") >= kPagesOpened &&
               CountLines(installation.BrowserLog()) >= kPagesOpened;
    };
    const auto timeout =
        seconds(static_cast<int>(kFirstPageDueSeconds + kPagesOpened * kPageSpacingSeconds) + 30);
    if (!WaitFor(allOpened, timeout)) {
        throw std::runtime_error(
            "pagebell: " + std::to_string(CountLines(installation.BrowserLog())) + " of " +
            std::to_string(kPagesOpened) + " pages opened");
    }
    const ProcessStats b = ReadProcessStats(bare.process->Pid());
    const ProcessStats p = ReadProcessStats(pagebell.process->Pid());
    std::printf("RESULT memory_opened pages=%d bare_rss_mib=%.1f pagebell_rss_mib=%.1f "
                "difference_mib=%.1f bare_peak_mib=%.1f pagebell_peak_mib=%.1f "
                "peak_difference_mib=%.1f\n",
                kPagesOpened, MiB(b.rssKiB), MiB(p.rssKiB), MiB(p.rssKiB) - MiB(b.rssKiB),
                MiB(b.peakRssKiB), MiB(p.peakRssKiB), MiB(p.peakRssKiB) - MiB(b.peakRssKiB));
}

int RunMemory(const Options& options, TrayWatch& watch) {
    Installation installation(options);
    // After start: real clock. Both run side by side; measured after Pagebell's first tick.
    {
        const auto environment = installation.Environment(false, 1);
        Started bare =
            StartAndWaitForIcon(watch, options.bare, environment, installation.Log("bare"));
        Started pagebell = StartAndWaitForIcon(watch, installation.App() / "pagebell", environment,
                                               installation.Log("pagebell"));
        if (!WaitFor([&] { return pagebell.process->CountLogLines("tick:") >= 1; }, seconds(30))) {
            throw std::runtime_error("pagebell: no tick within 30 s");
        }
        const ProcessStats b = ReadProcessStats(bare.process->Pid());
        const ProcessStats p = ReadProcessStats(pagebell.process->Pid());
        std::printf("RESULT memory_start bare_rss_mib=%.1f pagebell_rss_mib=%.1f "
                    "difference_mib=%.1f bare_peak_mib=%.1f pagebell_peak_mib=%.1f "
                    "peak_difference_mib=%.1f\n",
                    MiB(b.rssKiB), MiB(p.rssKiB), MiB(p.rssKiB) - MiB(b.rssKiB), MiB(b.peakRssKiB),
                    MiB(p.peakRssKiB), MiB(p.peakRssKiB) - MiB(b.peakRssKiB));
    }
    RunMemoryAfterPagesOpened(installation, options, watch);
    // A day of ticks on a fast clock (the dispatcher's minute passes in 86400 / speed ms).
    installation.ResetData(0);
    const int speed = std::max(1, 86400 / options.daySeconds);
    const auto environment = installation.Environment(true, speed);
    Started bare = StartAndWaitForIcon(watch, options.bare, environment, installation.Log("bare"));
    Started pagebell = StartAndWaitForIcon(watch, installation.App() / "pagebell", environment,
                                           installation.Log("pagebell"));
    const int dayOfTicks = 24 * 60;
    const bool dayPassed =
        WaitFor([&] { return pagebell.process->CountLogLines("tick:") >= dayOfTicks; },
                seconds(options.daySeconds * 3 + 60));
    const int ticks = pagebell.process->CountLogLines("tick:");
    const ProcessStats b = ReadProcessStats(bare.process->Pid());
    const ProcessStats p = ReadProcessStats(pagebell.process->Pid());
    std::printf("RESULT memory_day ticks=%d%s speed=%d bare_rss_mib=%.1f pagebell_rss_mib=%.1f "
                "difference_mib=%.1f bare_peak_mib=%.1f pagebell_peak_mib=%.1f "
                "peak_difference_mib=%.1f\n",
                ticks, dayPassed ? "" : " (fewer than a day)", speed, MiB(b.rssKiB), MiB(p.rssKiB),
                MiB(p.rssKiB) - MiB(b.rssKiB), MiB(b.peakRssKiB), MiB(p.peakRssKiB),
                MiB(p.peakRssKiB) - MiB(b.peakRssKiB));
    return dayPassed ? 0 : 1;
}

void PrintThreads(const char* who, const ProcessStats& before, const ProcessStats& after,
                  double minutes) {
    for (const ThreadStats& thread : after.threads) {
        const ThreadStats earlier = before.Thread(thread.tid);
        const auto wakeUps = thread.voluntarySwitches - earlier.voluntarySwitches;
        std::printf(
            "  %-8s thread %-16s cpu %8.3f ms  wake-ups %5llu (%.2f a minute)  "
            "preempted %llu\n",
            who, thread.name.c_str(), static_cast<double>(thread.cpuNs - earlier.cpuNs) / 1e6,
            static_cast<unsigned long long>(wakeUps), static_cast<double>(wakeUps) / minutes,
            static_cast<unsigned long long>(thread.involuntarySwitches -
                                            earlier.involuntarySwitches));
    }
}

int RunIdle(const Options& options, TrayWatch& watch) {
    const Installation installation(options);
    const auto environment = installation.Environment(false, 1);
    auto timerEnvironment = environment;
    timerEnvironment["BARE_TRAY_TICK_MS"] = "60000";
    Started bare = StartAndWaitForIcon(watch, options.bare, environment, installation.Log("bare"));
    Started timer =
        StartAndWaitForIcon(watch, options.bare, timerEnvironment, installation.Log("bare-timer"));
    Started pagebell = StartAndWaitForIcon(watch, installation.App() / "pagebell", environment,
                                           installation.Log("pagebell"));
    // The window opens just after the first tick (start-up is over by then) ...
    if (!WaitFor([&] { return pagebell.process->CountLogLines("tick:") >= 1; }, seconds(30))) {
        throw std::runtime_error("pagebell: no tick within 30 s");
    }
    std::this_thread::sleep_for(seconds(1));
    const ProcessStats bareBefore = ReadProcessStats(bare.process->Pid());
    const ProcessStats timerBefore = ReadProcessStats(timer.process->Pid());
    const ProcessStats before = ReadProcessStats(pagebell.process->Pid());
    const int ticksBefore = pagebell.process->CountLogLines("tick:");
    const int timerTicksBefore = timer.process->CountLogLines("tick:");
    std::this_thread::sleep_for(seconds(options.idleSeconds));
    const ProcessStats bareAfter = ReadProcessStats(bare.process->Pid());
    const ProcessStats timerAfter = ReadProcessStats(timer.process->Pid());
    const ProcessStats after = ReadProcessStats(pagebell.process->Pid());
    const int ticks = pagebell.process->CountLogLines("tick:") - ticksBefore;
    const int timerTicks = timer.process->CountLogLines("tick:") - timerTicksBefore;

    const double minutes = options.idleSeconds / 60.0;
    PrintThreads("bare", bareBefore, bareAfter, minutes);
    PrintThreads("timer", timerBefore, timerAfter, minutes);
    PrintThreads("pagebell", before, after, minutes);
    const double cpuMs = static_cast<double>(after.CpuNsSince(before)) / 1e6;
    const double bareCpuMs = static_cast<double>(bareAfter.CpuNsSince(bareBefore)) / 1e6;
    const double timerCpuMs = static_cast<double>(timerAfter.CpuNsSince(timerBefore)) / 1e6;
    const double wakeUps = static_cast<double>(after.VoluntarySwitchesSince(before));
    const double bareWakeUps = static_cast<double>(bareAfter.VoluntarySwitchesSince(bareBefore));
    // All three answer the same events of the display and the tray host; what Pagebell spends
    // beyond the bare program is its own. The bare program with an empty minute's timer shows
    // what the wake-up itself costs, whatever a tick does.
    std::printf("RESULT idle entries=%d seconds=%d ticks=%d pagebell_cpu_ms=%.3f "
                "bare_cpu_ms=%.3f extra_cpu_ms_per_tick=%.3f pagebell_wakeups=%.0f "
                "bare_wakeups=%.0f extra_wakeups_per_minute=%.2f\n",
                options.entries, options.idleSeconds, ticks, cpuMs, bareCpuMs,
                ticks > 0 ? (cpuMs - bareCpuMs) / ticks : 0.0, wakeUps, bareWakeUps,
                (wakeUps - bareWakeUps) / minutes);
    std::printf("RESULT idle_timer ticks=%d timer_cpu_ms=%.3f timer_extra_cpu_ms_per_tick=%.3f "
                "pagebell_over_timer_ms_per_tick=%.3f\n",
                timerTicks, timerCpuMs,
                timerTicks > 0 ? (timerCpuMs - bareCpuMs) / timerTicks : 0.0,
                ticks > 0 && timerTicks > 0
                    ? (cpuMs - bareCpuMs) / ticks - (timerCpuMs - bareCpuMs) / timerTicks
                    : 0.0);
    return 0;
}

} // namespace
} // namespace pagebell::bench

int main(int argc, char** argv) {
    using namespace pagebell::bench;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    const Options options = Parse(argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fputs("resident_bench: DISPLAY is not set (run it through bench/run)\n", stderr);
        return 2;
    }
    TrayWatch watch;
    if (!watch.Connected()) {
        std::fputs("resident_bench: cannot connect to the X display\n", stderr);
        return 2;
    }
    try {
        if (options.mode == "startup") {
            return RunStartup(options, watch);
        }
        if (options.mode == "memory") {
            return RunMemory(options, watch);
        }
        if (options.mode == "idle") {
            return RunIdle(options, watch);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "resident_bench: %s\n", error.what());
        return 1;
    }
    Usage();
}
