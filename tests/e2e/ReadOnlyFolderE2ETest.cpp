// The real program where its data folder cannot be written, and started twice at once: it
// runs on the entries it can read and says why it cannot save, and a second start a moment
// after the first hands over to it instead of giving up on it.
#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#ifndef PAGEBELL_APP_ID
#error "PAGEBELL_APP_ID must name the program's menu entry"
#endif

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

QString Str(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A copy installed with its menu entry, as a package puts it, keeps its data in
// $XDG_DATA_HOME/pagebell.
fs::path InstallWithMenuEntry(const DesktopSession& desktop) {
    const fs::path prefix = desktop.Root() / "opt";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/applications");
    std::ofstream(prefix / "share/applications" / PAGEBELL_APP_ID ".desktop")
        << "[Desktop Entry]\n";
    for (const char* name : {"pagebell", "pagebell-open"}) {
        fs::copy_file(desktop.ProgramFolder() / name, prefix / "bin" / name);
    }
    return prefix / "bin/pagebell";
}

// Whether this process may make a read-only mount of its own (root with CAP_SYS_ADMIN).
bool CanMountPrivately() {
    QProcess probe;
    probe.start("unshare", {"--mount", "true"});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

struct Unwritable {
    const char* how;
    QString program;
    QStringList arguments;
    QString reason; // as the program words it
    bool savesFail;
};

// Makes `folder` a folder this user cannot write to, for the program started as returned. A
// user's own permissions stop the user; root is stopped by a read-only mount of the program's
// own, or, where it may not mount, by a folder where the lock file would go.
Unwritable MakeUnwritable(const fs::path& folder, const fs::path& program) {
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return {"a folder its user may only read",
                Str(program),
                {},
                "アクセスが許可されていません",
                true};
    }
    if (CanMountPrivately()) {
        return {"a read-only mount",
                "unshare",
                {"--mount", "sh", "-c",
                 "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\"",
                 "sh", Str(folder), Str(program)},
                "読み取り専用の場所です",
                true};
    }
    fs::create_directory(folder / ".pagebell.lock");
    return {"a folder where the lock file would go", Str(program), {}, {}, false};
}

QStringList BoxesTitled(DesktopSession& desktop, const QString& title) {
    QStringList found;
    for (const QString& window : desktop.ProgramWindows()) {
        if (desktop.Run("xdotool", {"getwindowname", window}).trimmed() == title) {
            found << window;
        }
    }
    return found;
}

TEST(ReadOnlyDataFolder, ProgramRunsSaysWhyAndOpensTheDuePage) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    FakeBrowser browser(desktop);
    const fs::path program = InstallWithMenuEntry(desktop);
    const fs::path folder = desktop.Root() / "home/.local/share/pagebell";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    WriteDueEntry(folder / "url.dat", "due", "https://example.com/due");
    const Unwritable unwritable = MakeUnwritable(folder, program);
    RecordProperty("unwritable", unwritable.how);

    QProcess& started = desktop.StartProgramAt(unwritable.program, unwritable.arguments);
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the due page did not open: " << desktop.ProgramLog(started).toStdString();
    EXPECT_THAT(browser.Calls(), ElementsAre(ElementsAre("https://example.com/due")));

    const QString notice =
        QStringLiteral("Pagebellのデータのフォルダ「%1」に書き込めません: ").arg(Str(folder));
    ASSERT_TRUE(desktop.WaitForLog(started, notice, 10s))
        << desktop.ProgramLog(started).toStdString();
    const QString said = desktop.ProgramLog(started).section(notice, 1).section('\n', 0, 0);
    if (unwritable.reason.isEmpty()) {
        EXPECT_FALSE(said.trimmed().isEmpty()) << "no reason given";
    } else {
        EXPECT_EQ(said, unwritable.reason);
    }
    // The box that tells why, and, where saves fail, the one that says the entry that fired
    // could not be saved: they stand one over the other until spread out for the picture.
    QStringList boxes;
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] {
            boxes = BoxesTitled(desktop, QStringLiteral("Pagebell"));
            return boxes.size() == (unwritable.savesFail ? 2 : 1);
        },
        10s))
        << boxes.size() << " boxes";
    for (int i = 0; i < boxes.size(); ++i) {
        desktop.Run("xdotool", {"windowmove", boxes[i], "40", QString::number(60 + 260 * i)});
    }
    desktop.Screenshot("read-only-data-folder");
    EXPECT_THAT(desktop.ProgramLog(started).toStdString(),
                testing::Not(HasSubstr("already running")));
    EXPECT_EQ(started.state(), QProcess::Running);
    Terminate(started);
    fs::permissions(folder, fs::perms::owner_all);
}

// A portable copy unpacked where its user may not write (a read-only medium, a folder an
// administrator set up): its entries are copied to the user's data folder, where they are
// kept from then on, and the user is told so once.
TEST(ReadOnlyPortableCopy, EntriesAreCopiedToTheUsersFolderAndThatIsToldOnce) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    FakeBrowser browser(desktop);
    WriteDueEntry(desktop.UrlDat(), "due", "https://example.com/due");
    const std::string portableEntries = [&] {
        std::ifstream in(desktop.UrlDat(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    const fs::path program = desktop.ProgramFolder() / "pagebell";
    QString executable = Str(program);
    QStringList arguments;
    if (::geteuid() != 0) {
        fs::permissions(desktop.ProgramFolder(), fs::perms::owner_read | fs::perms::owner_exec |
                                                     fs::perms::group_read | fs::perms::group_exec);
    } else if (CanMountPrivately()) {
        executable = "unshare";
        arguments = {"--mount",
                     "sh",
                     "-c",
                     "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\"",
                     "sh",
                     Str(desktop.ProgramFolder()),
                     Str(program)};
    } else {
        GTEST_SKIP() << "root may write to any folder, and may not mount one read-only here";
    }
    const fs::path userFolder = desktop.Root() / "home/.local/share/pagebell";

    QProcess& first = desktop.StartProgramAt(executable, arguments);
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 20s))
        << "the portable copy's due page did not open: " << desktop.ProgramLog(first).toStdString();
    EXPECT_TRUE(fs::exists(userFolder / "url.dat"));
    EXPECT_EQ(fs::status(userFolder).permissions() & fs::perms::all, fs::perms::owner_all);
    QStringList boxes;
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] {
            boxes = BoxesTitled(desktop, QStringLiteral("Pagebell"));
            return boxes.size() == 1;
        },
        10s))
        << "the user was not told where the entries went";
    desktop.Screenshot("read-only-portable-copy");
    ASSERT_TRUE(Terminate(first));

    // The entry fired and was saved in the user's folder: the next start opens nothing and
    // tells nothing, once a tick has run.
    QProcess& second = desktop.StartProgramAt(executable, arguments);
    ASSERT_TRUE(desktop.WaitForLog(second, "tick: ", 20s))
        << desktop.ProgramLog(second).toStdString();
    EXPECT_EQ(browser.Calls().size(), 1u);
    EXPECT_TRUE(BoxesTitled(desktop, QStringLiteral("Pagebell")).isEmpty()) << "told again";
    ASSERT_TRUE(Terminate(second));
    fs::permissions(desktop.ProgramFolder(), fs::perms::owner_all);
    std::ifstream in(desktop.UrlDat(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              portableEntries)
        << "the read-only folder's url.dat changed";
}

QString WindowPid(DesktopSession& desktop, const QString& window) {
    return desktop.Run("xdotool", {"getwindowpid", window}).trimmed();
}

// Started twice within milliseconds, as a double click on a menu entry may: whichever starts
// second asks the other, which may not listen yet, and hands over to it. A few rounds, as the
// moment the later start asks in falls differently each time.
TEST(TwoQuickStarts, SecondHandsOverAndTheEditorOpens) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess& one = desktop.StartProgram();
        QProcess& two = desktop.StartProgram();
        ASSERT_TRUE(DesktopSession::WaitUntil(
            [&] {
                return one.state() == QProcess::NotRunning || two.state() == QProcess::NotRunning;
            },
            20s))
            << "neither start ended";
        QProcess& later = one.state() == QProcess::NotRunning ? one : two;
        QProcess& running = &later == &one ? two : one;
        const std::string laterLog = desktop.ProgramLog(later).toStdString();
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << laterLog;
        EXPECT_THAT(laterLog, HasSubstr("its editor has been opened"));
        EXPECT_THAT(laterLog, testing::Not(HasSubstr("does not answer")));

        const QString editor = desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 15s);
        ASSERT_FALSE(editor.isEmpty()) << "the editor did not open";
        EXPECT_EQ(WindowPid(desktop, editor), QString::number(running.processId()));
        if (round == 0) {
            desktop.Screenshot("two-quick-starts");
        }
        EXPECT_EQ(running.state(), QProcess::Running);
        ASSERT_TRUE(Terminate(running));
    }
}

} // namespace
} // namespace pagebell::e2e
