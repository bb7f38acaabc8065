// The real program killed outright (SIGKILL) moments after the browser started for a due
// page, before or after url.dat says what became of it. At the next start the page is never
// opened a second time by itself, and never lost: either url.dat has it retired (it opened and
// that was saved) or the URL list offers it.
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "store/Clock.h"
#include "store/SideFile.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

namespace pagebell::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Trials per series; PAGEBELL_CRASH_TRIALS scales them (100 = as written, the default).
int Trials(int asWritten) {
    const char* percent = std::getenv("PAGEBELL_CRASH_TRIALS");
    const int scale = percent ? std::atoi(percent) : 100;
    return std::max(1, asWritten * scale / 100);
}

class KilledAroundTheLaunch : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    int CallsOf(const std::string& url) const {
        int count = 0;
        for (const auto& call : browser.Calls()) {
            count += call.size() == 1 && call[0] == url ? 1 : 0;
        }
        return count;
    }

    SystemClock clock;
    DesktopSession desktop;
    FakeBrowser browser{desktop};
    std::mt19937 random{20270104};
};

TEST_F(KilledAroundTheLaunch, PageIsNeitherLostNorOpenedTwice) {
    const int trials = Trials(100);
    int retired = 0;
    int offered = 0;
    for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
        const std::string key = "page " + std::to_string(trial);
        const std::string url = "https://example.com/" + std::to_string(trial);
        fs::remove(desktop.ProgramFolder() / SideFile::kFileName);
        WriteDueEntry(desktop.UrlDat(), key, url);

        QProcess& first = desktop.StartProgram();
        ASSERT_TRUE(DesktopSession::WaitUntil([&] { return CallsOf(url) > 0; }, 30s))
            << "trial " << trial << ": the page did not open";
        const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random));
        std::this_thread::sleep_for(delay); // where the kill lands is what the trial varies
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        ASSERT_TRUE(WaitForExit(first, 10s));

        QProcess& second = desktop.StartProgram();
        // A pass has run: a page still due would have been opened or listed by now.
        ASSERT_TRUE(DesktopSession::WaitUntil(
            [&] { return desktop.ProgramLog(second).contains("tick: "); }, 30s))
            << "trial " << trial;
        ASSERT_TRUE(Terminate(second));
        EXPECT_EQ(CallsOf(url), 1) << "trial " << trial << ", killed " << delay.count()
                                   << " ms after the browser started";

        TUrlList saved(clock);
        saved.LoadUrlFile(desktop.UrlDat());
        SideFile side;
        side.Load(desktop.ProgramFolder() / SideFile::kFileName);
        const bool isRetired = saved.GetUrl(key) && saved.GetUrl(key)->Active() == 0;
        bool isListed = false;
        for (const WaitingPage& page : side.Waiting) {
            isListed = isListed || page.KeyName == key;
        }
        EXPECT_TRUE(isRetired || isListed) << "trial " << trial << ": the page was lost";
        retired += isRetired ? 1 : 0;
        offered += isListed ? 1 : 0;
    }
    std::printf("%d trials: %d retired as opened, %d offered in the list, none opened twice\n",
                trials, retired, offered);
}

} // namespace
} // namespace pagebell::e2e
