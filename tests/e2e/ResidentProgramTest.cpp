#include "e2e/DesktopSession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kEmptyUrlDat = "\x32\0\0\0\0\0\0\0"s;

class ResidentProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!desktop.Ready()) {
            GTEST_FAIL() << desktop.Problem().toStdString();
        }
    }

    // The copies of a damaged url.dat that the program set aside.
    std::vector<std::filesystem::path> DamagedCopies() const {
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(desktop.ProgramFolder())) {
            if (entry.path().filename().string().rfind("url.dat.damaged-", 0) == 0) {
                aside.push_back(entry.path());
            }
        }
        return aside;
    }

    DesktopSession desktop;
};

TEST_F(ResidentProgram, NewUserSeesTheIconAndEndsTheProgramFromItsMenu) {
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    EXPECT_FALSE(std::filesystem::exists(desktop.UrlDat()));
    // A new user is welcomed by the banner a second after start; a window that shows up
    // while the menu is open takes the menu away, so the menu is opened after it.
    ASSERT_FALSE(desktop.WaitForProgramWindow("Pagebell", 15s).isEmpty()) << "no banner";

    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    const auto shot = desktop.Screenshot("tray-menu");
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);

    ASSERT_TRUE(desktop.PressInTrayMenu("e")); // 終了(&E)
    ASSERT_TRUE(WaitForExit(program, 10s)) << "the program did not end\n"
                                           << desktop.ProgramLog(program).toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(ReadFile(desktop.UrlDat()), kEmptyUrlDat);

    // The second start finds url.dat, so it is no first run: it simply sits in the tray.
    QProcess& again = desktop.StartProgram();
    ASSERT_FALSE(desktop.WaitForTrayIcon().isEmpty());
    EXPECT_EQ(again.state(), QProcess::Running);
}

// On an English desktop the menu is English, access keys included: Q is &Quit.
TEST_F(ResidentProgram, EnglishDesktopGetsAnEnglishMenuThatEndsWithItsOwnKey) {
    desktop.SetEnv("LANG", "en_US.UTF-8");
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    ASSERT_FALSE(desktop.WaitForProgramWindow("Pagebell", 15s).isEmpty()) << "no banner";
    desktop.Screenshot("banner-en");

    ASSERT_TRUE(desktop.OpenTrayMenu(icon));
    desktop.Screenshot("tray-menu-en");
    ASSERT_TRUE(desktop.PressInTrayMenu("q"));
    ASSERT_TRUE(WaitForExit(program, 10s)) << "the program did not end\n"
                                           << desktop.ProgramLog(program).toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(ReadFile(desktop.UrlDat()), kEmptyUrlDat);
}

TEST_F(ResidentProgram, TerminateSignalSavesUrlDat) {
    QProcess& program = desktop.StartProgram();
    ASSERT_FALSE(desktop.WaitForTrayIcon().isEmpty());
    ASSERT_TRUE(Terminate(program, 10s));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ReadFile(desktop.UrlDat()), kEmptyUrlDat);
}

TEST_F(ResidentProgram, DamagedUrlDatIsKeptAside) {
    const std::string damaged = "\x32\0\0\0\x05\0\0\0\x04\0\0\0ab"s;
    {
        std::ofstream out(desktop.UrlDat(), std::ios::binary);
        out << damaged;
    }
    QProcess& program = desktop.StartProgram();
    const QString box = desktop.WaitForWindow("Pagebell", 15s);
    ASSERT_FALSE(box.isEmpty()) << "the load error was not shown";
    desktop.Screenshot("damaged-url-dat");
    desktop.PressReturnIn(box);
    ASSERT_FALSE(desktop.WaitForTrayIcon().isEmpty());
    ASSERT_TRUE(Terminate(program, 10s));

    const std::vector<std::filesystem::path> aside = DamagedCopies();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);
    EXPECT_EQ(ReadFile(desktop.UrlDat()), kEmptyUrlDat);
}

// A session that ends while the start-up message about a damaged url.dat waits for an answer.
TEST_F(ResidentProgram, TerminateWhileTheStartUpMessageIsUpEndsTheProgram) {
    const std::string damaged = "\x32\0\0\0\x05\0\0\0\x04\0\0\0ab"s;
    {
        std::ofstream out(desktop.UrlDat(), std::ios::binary);
        out << damaged;
    }
    QProcess& program = desktop.StartProgram();
    ASSERT_FALSE(desktop.WaitForWindow("Pagebell", 15s).isEmpty()) << "no start-up message";
    ASSERT_TRUE(Terminate(program, 10s)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const std::vector<std::filesystem::path> aside = DamagedCopies();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damaged);
}

} // namespace
} // namespace pagebell::e2e
