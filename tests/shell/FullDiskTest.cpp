// url.dat on a file system that is full: the save fails with a message that says why and
// that the old file is kept, the old file stays byte for byte, the program goes on, and the
// next save after space returns writes the list.
#include "shell/AppFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace pagebell::test {
namespace {

using testing::HasSubstr;

constexpr double kOneHour = 1.0 / 24;

// A small file system of its own where the machine lets the test make one (a tmpfs, as root);
// elsewhere a file-size limit makes writes fail part-way just as a full disk does.
class FullDisk : public testing::Test, public AppFixture {
protected:
    void SetUp() override {
        mounted = ::geteuid() == 0 &&
                  ::mount("tmpfs", paths.DataFolder().c_str(), "tmpfs", 0, "size=128k") == 0;
        std::printf("url.dat on %s\n", mounted ? "a 128 KiB tmpfs" : "a file-size limit");
        Start();
        Top().BrowserPath = "\"/usr/bin/web\"";
        for (int i = 0; i < 300; ++i) {
            TUrl* url = Top().Urls().AddKey("entry " + std::to_string(i));
            url->Url = "https://example.com/some/page/" + std::to_string(i) + "?with=a&query";
            url->Kind = 1;
            url->IntervalType = 0;
            url->Interval = 1;
            url->SetActive(1);
            url->SetNextTime(clock.Now() + 1);
        }
        due = Top().Urls().AddKey("due every hour");
        due->Url = "https://example.com/due";
        due->Kind = 1;
        due->IntervalType = 1;
        due->Interval = 1;
        due->SetActive(1);
        due->SetNextTime(clock.Now() - kOneHour);
        ASSERT_TRUE(Top().SaveUrls());
        before = ReadFile(UrlDat());
        ASSERT_GT(before.size(), 30000u);
    }
    void TearDown() override {
        LetSpaceReturn();
        Stop();
        if (mounted) {
            ::umount2(paths.DataFolder().c_str(), MNT_DETACH);
        }
    }

    void FillTheDisk() {
        if (mounted) {
            std::ofstream filler(paths.DataFolder() / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
            return;
        }
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = savedLimit;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        limited = true;
    }
    void LetSpaceReturn() {
        if (mounted) {
            std::filesystem::remove(paths.DataFolder() / "filler");
        }
        if (limited) {
            setrlimit(RLIMIT_FSIZE, &savedLimit);
            std::signal(SIGXFSZ, previousHandler);
            limited = false;
        }
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(paths.DataFolder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    bool mounted = false;
    bool limited = false;
    rlimit savedLimit{};
    void (*previousHandler)(int) = SIG_DFL;
    TUrl* due = nullptr;
    std::string before;
};

TEST_F(FullDisk, SaveFailsClearlyKeepsTheOldFileAndSucceedsOnceSpaceReturns) {
    FillTheDisk();
    Top().Timer1Timer(); // opens the due entry, then cannot save
    ASSERT_EQ(launcher.launches.size(), 1u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const std::string message = dialogs.shown[0].text.toStdString();
    // pagebell.json, written first, or url.dat: the file that could not be saved is named.
    EXPECT_THAT(message, HasSubstr(paths.DataFolder().string()));
    EXPECT_THAT(message,
                HasSubstr(mounted ? "ディスクの空き容量が足りません" : "ファイルが大きすぎます"));
    EXPECT_THAT(message, HasSubstr("元のファイルはそのまま残っています"));
    EXPECT_EQ(ReadFile(UrlDat()), before);
    const std::vector<std::string> expected = mounted
                                                  ? std::vector<std::string>{"filler", "url.dat"}
                                                  : std::vector<std::string>{"url.dat"};
    EXPECT_EQ(FolderNames(), expected) << "a cut-off temporary file was left";

    // The program goes on: an hour later the entry is due again, and the save fails again.
    clock.Advance(kOneHour + 1.0 / 86400);
    Top().Timer1Timer();
    EXPECT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(ReadFile(UrlDat()), before);

    // With space back, the next save writes what the program holds now.
    LetSpaceReturn();
    clock.Advance(kOneHour + 1.0 / 86400);
    Top().Timer1Timer();
    EXPECT_EQ(launcher.launches.size(), 3u);
    EXPECT_EQ(dialogs.shown.size(), 2u);
    TUrlList saved(clock);
    saved.LoadUrlFile(UrlDat());
    ASSERT_EQ(saved.Count(), Top().Urls().Count());
    EXPECT_DOUBLE_EQ(saved.GetUrl("due every hour")->GetNextTime(), due->GetNextTime());
    EXPECT_GT(due->GetNextTime(), clock.Now());
}

// The last save fails as the user quits: a box that waits says so and what is kept, so the
// user knows that the re-arm of the page that just opened is lost.
TEST_F(FullDisk, AQuitWhoseSaveFailsSaysSoInABoxThatWaits) {
    FillTheDisk();
    Top().Timer1Timer(); // opens the due entry; its re-arm cannot be saved
    ASSERT_EQ(dialogs.shown.size(), 1u);
    Top().mnuEndClick();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    const FakeDialogs::Shown& box = dialogs.shown[1];
    EXPECT_FALSE(box.notice.has_value()) << "a box that does not wait is gone with the program";
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_THAT(box.text.toStdString(), HasSubstr("終了する前にデータを保存できませんでした"));
    EXPECT_THAT(box.text.toStdString(), HasSubstr(UrlDat().string()));
    EXPECT_EQ(ReadFile(UrlDat()), before);
    EXPECT_FALSE(std::filesystem::exists(paths.DataFolder() / ".pagebell-unsaved-end"));
}

// At a session end nobody can answer a box: the failure goes to standard error, and the next
// start tells it, naming what was kept.
TEST_F(FullDisk, ASessionEndWhoseSaveFailsIsToldByTheNextStart) {
    FillTheDisk();
    Top().Timer1Timer();
    const std::size_t boxes = dialogs.shown.size();
    testing::internal::CaptureStderr();
    Top().EndSession();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("終了する前にデータを保存できませんでした"));
    EXPECT_THAT(said, HasSubstr(UrlDat().string()));
    EXPECT_EQ(dialogs.shown.size(), boxes);
    Stop(); // no second try, no second word
    EXPECT_EQ(dialogs.shown.size(), boxes);

    LetSpaceReturn();
    dialogs.shown.clear();
    Start();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].notice, NoticeKind::SaveFailed);
    EXPECT_THAT(dialogs.shown[0].text.toStdString(),
                HasSubstr("前回の終了時に、データを保存できませんでした"));
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), HasSubstr(UrlDat().string()));
    EXPECT_FALSE(std::filesystem::exists(paths.DataFolder() / ".pagebell-unsaved-end"));
    Stop();
    dialogs.shown.clear();
    Start();
    EXPECT_TRUE(dialogs.shown.empty()) << "told once";
}

} // namespace
} // namespace pagebell::test
