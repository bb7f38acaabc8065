#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"
#include "e2e/wine/WineDesktop.h"
#include "store/Clock.h"
#include "store/Cp932.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Wine starts a program in a few seconds, and the first start in a test's display more.
constexpr auto kStart = 60s;

// The Windows program, unpacked by a new user, on a desktop with a notification area.
class WindowsProgram : public testing::Test {
protected:
    static void SetUpTestSuite() { WineDesktop::PreparePrefix(); }
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    // url.dat with entries given once and due an hour ago, as a copy that was not running
    // when they fell due leaves them.
    void WriteDueEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
        SystemClock clock;
        TUrlList list(clock);
        for (const auto& [key, url] : entries) {
            TUrl* due = list.AddKey(key);
            due->Url = url;
            due->Kind = 0;
            due->SetActive(1);
            due->SetNextTime(clock.Now() - 1.0 / 24);
        }
        list.SaveUrlFile(wine.UrlDat());
    }
    // The entry of that name as url.dat holds it now; empty when the file cannot be read.
    std::optional<TUrl> Stored(const std::string& key) {
        SystemClock clock;
        TUrlList list(clock);
        try {
            list.LoadUrlFile(wine.UrlDat());
        } catch (const std::exception&) {
            return std::nullopt;
        }
        const TUrl* url = list.GetUrl(key);
        return url ? std::optional<TUrl>(*url) : std::nullopt;
    }

    DesktopSession desktop;
    WineDesktop wine{desktop};
};

TEST_F(WindowsProgram, FirstStartWelcomesAndStartsAtLogonEvenWithoutAStartupFolder) {
    fs::remove_all(WineDesktop::StartupFolder());
    QProcess& program = wine.Start();
    const QString banner = desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), kStart);
    if (banner.isEmpty()) {
        desktop.Screenshot("wine-no-banner");
    }
    ASSERT_FALSE(banner.isEmpty()) << desktop.ProgramLog(program).toStdString();
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] { return fs::exists(WineDesktop::StartupFolder() / "Pagebell.lnk"); }, 10s));
    desktop.Screenshot("wine-banner");
    // The session ends: the program saves its (empty) list beside itself and ends.
    EXPECT_EQ(wine.RunWine({"wineboot", "--end-session"}), 0);
    EXPECT_TRUE(WaitForExit(program, 30s)) << desktop.ProgramLog(program).toStdString();
    EXPECT_TRUE(fs::exists(wine.UrlDat()));
}

TEST_F(WindowsProgram, DueEntryOpensInTheBrowserThatWindowsNames) {
    const fs::path record = desktop.Root() / "record.bin";
    wine.RegisterRecorderForHttps(record);
    // Stored in CP932 as every text of url.dat; the browser gets it as Unicode.
    const std::string url = "https://example.jp/天気?q=a b&x=\"1\"";
    WriteDueEntries({{"weather", Utf8ToCp932(url).bytes.value()}});
    QProcess& program = wine.Start();
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return !WineDesktop::RecordedArguments(record).empty(); }, kStart))
        << desktop.ProgramLog(program).toStdString();
    EXPECT_THAT(WineDesktop::RecordedArguments(record), testing::ElementsAre(url));
    // Once it opened, the given-time entry is done, and so it is saved.
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] {
            const std::optional<TUrl> stored = Stored("weather");
            return stored && stored->Active() == 0;
        },
        20s));
}

TEST_F(WindowsProgram, SeveralDueEntriesWaitInTheUrlList) {
    WriteDueEntries({{"news", "https://example.jp/news"}, {"mail", "https://example.jp/mail"}});
    QProcess& program = wine.Start();
    const QString list = desktop.WaitForProgramWindow(QStringLiteral("URLリスト"), kStart);
    ASSERT_FALSE(list.isEmpty()) << desktop.ProgramLog(program).toStdString();
    // Drawn: the list's white ground, not the black of a window not painted yet.
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] {
            return desktop.Run("import", {"-window", list, "-format", "%[fx:mean>0.5]", "info:"})
                       .trimmed() == "1";
        },
        10s));
    desktop.Screenshot("wine-popup");
}

} // namespace
} // namespace pagebell::e2e
