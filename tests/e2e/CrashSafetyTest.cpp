// The real program killed outright (SIGKILL) while it saves: url.dat when the dispatcher
// opens an entry and when the editor stores one, the favourites install file and the
// autostart entry. Each time the file must be the old one or the new one, whole, and the
// next start of the program must load it: each trial starts on what the one before left.
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/InstallFile.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

namespace pagebell::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kSecond = 1.0 / 86400;

// Trials per series; PAGEBELL_CRASH_TRIALS scales them (100 = as written, the default).
int Trials(int asWritten) {
    const char* percent = std::getenv("PAGEBELL_CRASH_TRIALS");
    const int scale = percent ? std::atoi(percent) : 100;
    return std::max(1, asWritten * scale / 100);
}

// In one read of the size the file has when opened: the watcher reads url.dat (2.5 MB) while
// the program goes on saving, and must not fall behind it, in a debug build either.
std::optional<std::string> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Follows the steps of one file's atomic saves in its folder: a temporary ".<name>.XXXXXX"
// appears, then is renamed over <name>. Whenever renames were seen the file is read again, so
// the last whole version is known when a save is cut short.
class SaveWatch {
public:
    SaveWatch(const fs::path& file)
        : file_(file), temporaryStart_("." + file.filename().string() + ".") {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, file.parent_path().c_str(), IN_CREATE | IN_MOVED_TO);
        lastWhole_ = ReadBytes(file);
    }
    ~SaveWatch() { ::close(fd_); }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    bool Watching() const { return fd_ >= 0; }
    int Started() const { return started_; }
    int Finished() const { return finished_; }
    // The file as the last completed save left it (nothing when there was none).
    const std::optional<std::string>& LastWhole() const { return lastWhole_; }

    // Waits until `count` saves have started; false on timeout.
    bool WaitForStarts(int count, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (started_ < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) {
                return false;
            }
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
            Drain(deadline);
        }
        return true;
    }

    // Takes the events queued until none is left or the deadline has passed (a program that
    // saves again and again refills the queue as fast as it is read), then reads the file
    // once if a save was completed meanwhile.
    void Drain(std::chrono::steady_clock::time_point deadline =
                   std::chrono::steady_clock::time_point::max()) {
        alignas(inotify_event) char buffer[16384];
        bool renamed = false;
        while (std::chrono::steady_clock::now() < deadline) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len ? event->name : "";
                if ((event->mask & IN_CREATE) && name.rfind(temporaryStart_, 0) == 0) {
                    ++started_;
                } else if ((event->mask & IN_MOVED_TO) && name == file_.filename().string()) {
                    ++finished_;
                    renamed = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (renamed) {
            lastWhole_ = ReadBytes(file_);
        }
    }

    // Removes the temporary files that killed saves left; returns how many there were.
    int RemoveLeftovers() const {
        int found = 0;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().rfind(temporaryStart_, 0) == 0) {
                fs::remove(entry.path());
                ++found;
            }
        }
        return found;
    }

private:
    fs::path file_;
    std::string temporaryStart_;
    int fd_ = -1;
    int started_ = 0;
    int finished_ = 0;
    std::optional<std::string> lastWhole_;
};

struct Tally {
    int trials = 0;
    int cutBeforeRename = 0; // killed with the temporary file still there
    int afterRename = 0;
    void Print(const char* what) const {
        std::printf("%s: %d kills, %d while the new file was being written, %d after it was "
                    "renamed into place; every file whole\n",
                    what, trials, cutBeforeRename, afterRename);
    }
};

class CrashSafety : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    QProcess& Start() {
        program = std::make_unique<QProcess>();
        QProcessEnvironment environment = desktop.Environment();
        if (startClock) {
            environment.insert("FAKETIME", startClock());
        }
        program->setProcessEnvironment(environment);
        program->setStandardOutputFile(QProcess::nullDevice());
        program->setStandardErrorFile(QProcess::nullDevice());
        program->start(QString::fromStdString((desktop.ProgramFolder() / "pagebell").string()), {});
        program->waitForStarted(5000);
        return *program;
    }

    // Kills the program somewhere in the save that started last, or just after it.
    void KillDuringSave(std::chrono::microseconds window) {
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, window.count())(random)));
        ::kill(static_cast<pid_t>(program->processId()), SIGKILL);
        program->waitForFinished(10000);
    }

    // A long list, so that a save takes a measurable time: about 2.5 MB.
    void SeedUrlDat(int count, const std::function<void(TUrlList&)>& more = {}) {
        TUrlList list(clock);
        for (int i = 0; i < count; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "entry %05d", i);
            TUrl* url = list.AddKey(key);
            url->Url =
                "https://example.com/pages/" + std::to_string(i) + "/index.html?from=pagebell";
            url->Kind = (i + 1) % 3; // the first has an interval: storing it changes it
            url->SiteiTime = clock.Now() + 30;
            url->IntervalType = 0;
            url->Interval = 7;
            url->MaiType = 1;
            url->MaiHour = 9;
            url->SetActive(1);
            url->SetNextTime(clock.Now() + 30);
        }
        if (more) {
            more(list);
        }
        list.SaveUrlFile(desktop.UrlDat());
        entries = list.Count();
    }

    // url.dat loads with every entry, as the next start will read it.
    void ExpectWholeUrlDat(const std::string& bytes, int trial) {
        const fs::path copy = desktop.Root() / "loaded.dat";
        std::ofstream(copy, std::ios::binary) << bytes;
        TUrlList loaded(clock);
        try {
            loaded.LoadUrlFile(copy);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "trial " << trial << ": url.dat does not load: " << error.what();
            return;
        }
        EXPECT_EQ(loaded.Count(), entries) << "trial " << trial;
    }

    // One series of trials on `file`: `provoke` makes the started program save it (again and
    // again where it can), the program is killed in or just after a save, and `expectWhole`
    // checks what is left.
    void RunSeries(const fs::path& file, int trials, const std::function<bool()>& provoke,
                   const std::function<void(const std::string&, int, bool)>& expectWhole,
                   Tally& tally, std::chrono::microseconds window, int mostSaves = 3) {
        for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
            if (beforeTrial) {
                beforeTrial();
            }
            SaveWatch watch(file);
            ASSERT_TRUE(watch.Watching());
            const std::optional<std::string> before = ReadBytes(file);
            Start();
            ASSERT_TRUE(provoke()) << "trial " << trial << ": the program could not be driven";
            const int saves = std::uniform_int_distribution<int>(1, mostSaves)(random);
            const bool saved = watch.WaitForStarts(saves, 30s);
            if (!saved) {
                desktop.Screenshot(QString("crash-trial-stalled-%1").arg(trial));
            }
            ASSERT_TRUE(saved) << "trial " << trial << ": the program saved " << watch.Started()
                               << " times: did it load what the last trial left?";
            KillDuringSave(window);
            if (afterKill) {
                afterKill();
            }
            watch.Drain();
            const bool cut = watch.RemoveLeftovers() > 0;
            const std::optional<std::string> after = ReadBytes(file);
            ++tally.trials;
            if (cut) {
                ++tally.cutBeforeRename;
                // The save that was cut short left the file as the save before it made it.
                const std::optional<std::string>& old =
                    watch.Finished() > 0 ? watch.LastWhole() : before;
                EXPECT_EQ(after, old)
                    << "trial " << trial << ": neither the old file nor the new one";
            } else {
                ++tally.afterRename;
                EXPECT_TRUE(after.has_value()) << "trial " << trial << ": the file is gone";
            }
            if (after) {
                expectWhole(*after, trial, cut);
            }
        }
    }

    void RunUrlDatSeries(int trials, const std::function<bool()>& provoke, Tally& tally,
                         std::chrono::microseconds window) {
        RunSeries(
            desktop.UrlDat(), trials, provoke,
            [&](const std::string& bytes, int trial, bool) { ExpectWholeUrlDat(bytes, trial); },
            tally, window);
    }

    bool OpenTrayMenu() {
        const QString icon = desktop.WaitForTrayIcon(20s);
        return !icon.isEmpty() && desktop.OpenTrayMenu(icon);
    }

    FakeClock clock{SystemClock().Now()};
    DesktopSession desktop;
    FakeBrowser browser{desktop};
    std::unique_ptr<QProcess> program;
    // The program's clock for the next start, as libfaketime reads it; none: the real one.
    std::function<QString()> startClock;
    std::function<void()> beforeTrial;
    std::function<void()> afterKill;
    std::mt19937 random{20261217};
    int entries = 0;
};

// Entries a second apart fall due one after another, each opened and saved on its own.
TEST_F(CrashSafety, DispatcherSavingUrlDat) {
    const double now = SystemClock().Now();
    SeedUrlDat(20000, [&](TUrlList& list) {
        for (int i = 0; i < 40; ++i) {
            TUrl* url = list.AddKey("pulse " + std::to_string(i));
            url->Url = "https://example.com/pulse";
            url->Kind = 1;
            url->IntervalType = 2;
            url->Interval = 1;
            url->SetActive(1);
            url->SetNextTime(now + (6 + i) * kSecond); // 0.6 s, 0.7 s, ... after the start
        }
    });
    ASSERT_TRUE(desktop.UseFakeClock("+0 x50", true)) << "libfaketime is not installed";
    // The clock runs fifty times as fast. Every start is set 40 seconds of its time (0.8 s)
    // before the earliest pulse, wherever the trials before left them, so that the first check
    // (5 s after the program is up) finds nothing due; then one pulse falls due a second after
    // another, 20 ms apart in real time.
    constexpr double kLead = 40;
    startClock = [&] {
        TUrlList list(clock);
        list.LoadUrlFile(desktop.UrlDat());
        double earliest = 1e9;
        for (int i = 0; i < list.Count(); ++i) {
            if (list.KeyAt(i).rfind("pulse", 0) == 0 && list.UrlAt(i)->Active()) {
                earliest = std::min(earliest, list.UrlAt(i)->GetNextTime());
            }
        }
        const double offset = (earliest - SystemClock().Now()) / kSecond - kLead;
        return QString("%1%2 x50").arg(offset >= 0 ? "+" : "").arg(std::llround(offset));
    };
    Tally tally;
    RunUrlDatSeries(
        Trials(700), [] { return true; }, tally, 30ms);
    tally.Print("url.dat saved by the dispatcher");
}

TEST_F(CrashSafety, EditorStoringUrlDat) {
    SeedUrlDat(20000);
    Tally tally;
    QProcess* clicker = nullptr;
    const auto openEditorAndStore = [&] {
        if (!OpenTrayMenu()) {
            return false;
        }
        desktop.Run("xdotool", {"key", "u"}); // URLの追加(&U)
        const QString editor = desktop.WaitForProgramWindow("Pagebell", 10s);
        if (editor.isEmpty()) {
            return false;
        }
        // The client area (621 x 435) lies under the menu bar: the first key, then "データ確定"
        // again and again.
        const QString geometry = desktop.Run("xdotool", {"getwindowgeometry", editor});
        const int height =
            geometry.section("Geometry: ", 1).section('\n', 0, 0).section('x', 1).toInt();
        const int top = height - 435;
        // Each round picks the key again, so a click that came too early is made good.
        const QString round = QString("xdotool mousemove --window %1 40 %2 click 1 mousemove "
                                      "--window %1 468 %3 click 1")
                                  .arg(editor)
                                  .arg(top + 30)
                                  .arg(top + 396);
        clicker = &desktop.StartHelper(
            "sh", {"-c", "i=0; while [ $i -lt 300 ]; do " + round + "; i=$((i+1)); done"});
        return true;
    };
    afterKill = [&] {
        if (clicker) {
            clicker->kill();
            clicker->waitForFinished(5000);
            clicker = nullptr;
        }
    };
    RunUrlDatSeries(Trials(200), openEditorAndStore, tally, 30ms);
    tally.Print("url.dat saved by the editor's store command");
}

// The favourites command writes the install file; each trial adds a shortcut, so the new file
// differs from the old one. Whole means every line holds its six fields and there is one
// line a shortcut, as many as when it was written.
TEST_F(CrashSafety, FavouritesCommandWritingTheInstallFile) {
    SeedUrlDat(10);
    const fs::path favorites = desktop.Root() / "home/Favorites";
    const fs::path installFile = desktop.ProgramFolder() / "お気に入りのインストール.sch";
    int shortcuts = 0;
    const auto addShortcut = [&] {
        char name[64];
        std::snprintf(name, sizeof name, "site %05d.url", shortcuts);
        std::ofstream(favorites / name, std::ios::binary)
            << "[InternetShortcut]\r\nURL=https://example.org/" << shortcuts
            << "/a/longer/path/to/make/the/file/larger?and=a&query=string\r\n";
        ++shortcuts;
    };
    fs::create_directories(favorites);
    while (shortcuts < 3000) {
        addShortcut();
    }
    beforeTrial = addShortcut;
    const auto expectWhole = [&](const std::string& bytes, int trial, bool cut) {
        TUrlList installed(clock);
        try {
            installed.LoadSch(SplitInstallLines(bytes));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "trial " << trial << ": " << error.what();
            return;
        }
        // A file cut short was already found to be the old one; a new one lists every shortcut.
        if (!cut) {
            EXPECT_EQ(installed.Count(), shortcuts) << "trial " << trial;
        }
    };
    const auto runCommand = [&] {
        if (!OpenTrayMenu()) {
            return false;
        }
        desktop.Run("xdotool", {"key", "f"}); // お気に入りの追加(&F)
        return true;
    };
    Tally tally;
    RunSeries(installFile, Trials(50), runCommand, expectWhole, tally, 5ms, 1);
    tally.Print("the install file written by the favourites command");
}

// Start at login: the autostart entry is taken away before each trial, so that the tray's
// Startup menu offers to make it. Whole means it reads as a desktop entry that starts the
// program, the same every time.
TEST_F(CrashSafety, StartupCommandWritingTheAutostartEntry) {
    SeedUrlDat(10);
    const fs::path entry = desktop.Root() / "home/.config/autostart/Pagebell.desktop";
    fs::create_directories(entry.parent_path());
    beforeTrial = [&] { fs::remove(entry); };
    std::optional<std::string> first;
    const auto expectWhole = [&](const std::string& bytes, int trial, bool) {
        GKeyFile* file = g_key_file_new();
        const bool read =
            g_key_file_load_from_data(file, bytes.data(), bytes.size(), G_KEY_FILE_NONE, nullptr);
        gchar* exec =
            read ? g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr) : nullptr;
        EXPECT_TRUE(exec && std::string(exec).find("pagebell") != std::string::npos)
            << "trial " << trial << ": not a whole entry:\n"
            << bytes;
        g_free(exec);
        g_key_file_free(file);
        if (!first) {
            first = bytes;
        }
        EXPECT_EQ(bytes, *first) << "trial " << trial;
    };
    const auto runCommand = [&] {
        if (!OpenTrayMenu()) {
            return false;
        }
        const qsizetype menus = desktop.ProgramWindows().size();
        desktop.Run("xdotool", {"key", "s"}); // ｽﾀｰﾄｱｯﾌﾟ(&S)
        if (!DesktopSession::WaitUntil([&] { return desktop.ProgramWindows().size() > menus; },
                                       5s)) {
            return false;
        }
        desktop.Run("xdotool", {"key", "r"}); // 作成(&R)
        return true;
    };
    Tally tally;
    RunSeries(entry, Trials(50), runCommand, expectWhole, tally, 500us, 1);
    tally.Print("the autostart entry written by the Startup menu");
}

} // namespace
} // namespace pagebell::e2e
