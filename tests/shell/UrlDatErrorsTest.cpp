// What the program does when url.dat cannot be looked at, read or written.
#include "shell/AppFixture.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

using testing::HasSubstr;

class StartupErrors : public testing::Test, public AppFixture {
protected:
    void TearDown() override { Stop(); }
    std::string LastText() const {
        return dialogs.shown.empty() ? std::string() : dialogs.shown.back().text.toStdString();
    }
};

// A url.dat that cannot be read at all (here a folder stands in its place; a file without read
// permission behaves alike) is neither set aside as damaged nor written over.
TEST_F(StartupErrors, UnreadableUrlDatIsLeftAloneAndEverySaveSaysWhy) {
    std::filesystem::create_directory(UrlDat());
    Start();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(LastText(), HasSubstr(UrlDat().string()));
    EXPECT_THAT(LastText(), HasSubstr("保存されません"));
    EXPECT_FALSE(Top().IsFirstRun());
    EXPECT_TRUE(Top().DamagedFilePath.empty());

    Top().Urls().AddKey("typed");
    EXPECT_FALSE(Top().SaveUrls());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_THAT(LastText(), HasSubstr("データを保存できません"));
    EXPECT_THAT(LastText(), HasSubstr(UrlDat().string()));

    Stop(); // the exit's save is skipped: the user heard why at start
    EXPECT_TRUE(std::filesystem::is_directory(UrlDat()));
    EXPECT_EQ(dialogs.shown.size(), 2u);
    for (const auto& entry : std::filesystem::directory_iterator(paths.DataFolder())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
}

// Whether url.dat exists cannot be told when its folder's path loops (or cannot be searched).
TEST_F(StartupErrors, UrlDatThatCannotBeLookedAtIsReportedAndStartUpGoesOn) {
    std::filesystem::remove_all(paths.DataFolder());
    std::filesystem::create_directory_symlink(paths.DataFolder(), paths.DataFolder());
    Start();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(LastText(), HasSubstr("確かめられません"));
    EXPECT_FALSE(Top().IsFirstRun()); // no welcome, no Startup entry made
    EXPECT_NE(app->Context().frmKanban, nullptr);
    Stop();
    EXPECT_TRUE(std::filesystem::is_symlink(paths.DataFolder())); // nothing was written there
    std::filesystem::remove(paths.DataFolder());
    std::filesystem::create_directory(paths.DataFolder());
}

// Every form is made even when one of them meets an error of the system on the way.
// A portable copy that keeps its data elsewhere, because others may write to its folder, says
// so at its first start from that folder, and not again; a copy moved to another such folder
// says so anew.
TEST_F(StartupErrors, ProgramFolderOpenToOthersIsToldOnceForEachFolder) {
    const auto told = [this] {
        int count = 0;
        for (const auto& shown : dialogs.shown) {
            count += shown.notice == NoticeKind::DataFolderChosen ? 1 : 0;
        }
        return count;
    };
    paths.openFolder = "/srv/shared/pagebell";
    for (int start = 0; start < 2; ++start) {
        Start();
        Stop();
    }
    EXPECT_EQ(told(), 1);
    EXPECT_TRUE(dialogs.notices[NoticeKind::DataFolderChosen].contains(u"/srv/shared/pagebell"));
    paths.openFolder = "/srv/other";
    Start();
    EXPECT_EQ(told(), 2);
}

class ThrowingPaths final : public Paths {
public:
    explicit ThrowingPaths(const Paths& real) : real_(real) {}
    std::filesystem::path ExecutablePath() const override { return real_.ExecutablePath(); }
    std::filesystem::path DataFolder() const override {
        throw std::filesystem::filesystem_error("folder lookup",
                                                std::make_error_code(std::errc::io_error));
    }
    std::filesystem::path TempFolder() const override { return real_.TempFolder(); }
    std::filesystem::path StartupFolder() const override { return real_.StartupFolder(); }
    std::filesystem::path FavoritesFolder() const override { return real_.FavoritesFolder(); }

private:
    const Paths& real_;
};

TEST_F(StartupErrors, ErrorWhileTheFormsAreMadeIsShownAndStartUpGoesOn) {
    ThrowingPaths throwing(paths);
    app = std::make_unique<Application>(
        Services{clock, dialogs, launcher, pump, throwing, tray, associations});
    app->CreateForms(Controls::Now);
    ASSERT_NE(app->Top(), nullptr);
    EXPECT_NE(app->Context().frmMain, nullptr);
    EXPECT_NE(app->Context().frmKanban, nullptr);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_THAT(dialogs.shown[0].text.toStdString(), HasSubstr("folder lookup"));
    EXPECT_TRUE(tray.IsShown());
    app->Top()->OnClose = [] {};
}

// The editor's confirm fails to save; its box does not wait for the user, and the dispatcher's
// tick, failing to save as well, says so again in that box rather than in a second one.
TEST_F(StartupErrors, RepeatedSaveErrorShowsOneBoxAtATime) {
    Start();
    TUrl* due = Top().Urls().AddKey("due");
    due->Url = "https://example.com/";
    due->Kind = 0;
    due->SetActive(1);
    due->SetNextTime(clock.Now() - kOneHour);
    std::filesystem::remove_all(paths.DataFolder());
    WriteFile(paths.DataFolder(), "a file where the folder should be");
    EXPECT_FALSE(Top().SaveUrls());
    Top().Timer1Timer();
    EXPECT_EQ(launcher.launches.size(), 1u); // the tick ran and fired
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.notices.size(), 1u);
    for (const auto& box : dialogs.shown) {
        EXPECT_EQ(box.notice, NoticeKind::SaveFailed);
    }
    std::filesystem::remove(paths.DataFolder());
    std::filesystem::create_directory(paths.DataFolder());
}

} // namespace
} // namespace pagebell::test
