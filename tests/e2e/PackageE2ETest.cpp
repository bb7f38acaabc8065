// The Debian package, as a user gets it: lintian finds no errors in it; apt installs it with
// what it depends on; the program starts from its menu entry, shows its icon and opens a due
// page; apt removes it again and the machine is left as it was. Installing needs root.

// GLib comes first: Qt's keyword macros would clash with its headers.
#include <glib.h>

#include "e2e/DesktopSession.h"
#include "e2e/FakeBrowser.h"

#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <unistd.h>

#ifndef PAGEBELL_APP_ID
#error "PAGEBELL_APP_ID must name the application id"
#endif
#ifndef PAGEBELL_PACKAGE_DIR
#error "PAGEBELL_PACKAGE_DIR must name the folder that cpack writes the package to"
#endif

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The test looks for this path after the install and again after the removal, when it must be
// gone.
const fs::path kMenuEntry = fs::path("/usr/share/applications") / (PAGEBELL_APP_ID ".desktop");

// An exitCode of -1 means that the tool did not start, crashed or ran out of time; output then
// begins with a message saying so.
struct Result {
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end and returns its exit code, with stdout and stderr merged in one text so
// that a failed check can show both. The default limit is ten minutes.
Result RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 600000) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps debconf from asking questions during an install or purge; nobody is there to answer,
    // and the call would hang until its timeout.
    env.insert("DEBIAN_FRONTEND", "noninteractive");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started; a tool ended by a
    // signal does finish, so its exitStatus is checked too.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // kill only sends the signal; this wait lets the process end and its last output arrive
        // before it is read.
        process.waitForFinished(1000);
        return {-1, program + " did not finish: " + QString::fromUtf8(process.readAll())};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// The package that cpack made.
fs::path Package() {
    // With an error code a missing folder gives an empty loop instead of an exception, so the
    // caller gets an empty path and reports that there is no package.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(PAGEBELL_PACKAGE_DIR, ignored)) {
        if (entry.path().extension() == ".deb") {
            return entry.path();
        }
    }
    return {};
}

// The packages installed on the machine, as name:architecture.
std::set<QString> InstalledPackages() {
    std::set<QString> installed;
    // dpkg-query also lists packages that were removed but left their configuration, so the status
    // is printed after each name and filtered below.
    const Result listed =
        RunTool("dpkg-query", {"-W", "-f", "${Package}:${Architecture} ${db:Status-Status}\\n"});
    for (const QString& line : listed.output.split('\n', Qt::SkipEmptyParts)) {
        // The leading space matters: "half-installed" and "not-installed" end in "installed" too,
        // but must not count. From "pagebell:amd64 installed" the set gets "pagebell:amd64".
        if (line.endsWith(" installed")) {
            installed.insert(line.section(' ', 0, 0));
        }
    }
    return installed;
}

// The command line that the menu entry's Exec gives, its program found on PATH as a desktop's
// launcher finds it.
QStringList MenuEntryCommand(const fs::path& entry) {
    GKeyFile* file = g_key_file_new();
    QStringList command;
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        gchar** argv = nullptr;
        // Splits the line by shell quoting rules, so a quoted argument with spaces stays one
        // argument. argv is set, and has to be freed, only on success.
        if (exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
            for (gchar** arg = argv; *arg; ++arg) {
                command << QString::fromUtf8(*arg);
            }
            g_strfreev(argv);
        }
        g_free(exec);
    }
    g_key_file_free(file);
    if (!command.isEmpty()) {
        command[0] = QStandardPaths::findExecutable(command[0]);
    }
    return command;
}

TEST(DebianPackage, LintianFindsNoErrors) {
    const fs::path deb = Package();
    ASSERT_FALSE(deb.empty()) << "no package in " << PAGEBELL_PACKAGE_DIR;
    if (QStandardPaths::findExecutable("lintian").isEmpty()) {
        GTEST_SKIP() << "lintian is not installed";
    }
    const Result linted = RunTool("lintian", {"--info", QString::fromStdString(deb.string())});
    std::printf("%s\n", qPrintable(linted.output));
    QStringList errors;
    for (const QString& line : linted.output.split('\n')) {
        // Lintian starts an error line with "E: "; warnings and the --info explanations are
        // printed above but do not fail the test.
        if (line.startsWith("E: ")) {
            errors << line;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Lintian's own exit code may be nonzero because of what it found, so only -1, a run that did
    // not complete, counts here.
    EXPECT_NE(linted.exitCode, -1) << linted.output.toStdString();
}

// Takes the package off again, with whatever apt brought in for it, however the test ends.
class Uninstall {
public:
    explicit Uninstall(std::set<QString> before) : before_(std::move(before)) {}
    ~Uninstall() {
        // Waits up to 300 seconds for another process to release the dpkg lock, which stays within
        // RunTool's ten minutes.
        RunTool("apt-get", {"-y", "-o", "DPkg::Lock::Timeout=300", "purge", "pagebell"});
        QStringList added;
        // Compares with the list from before the install: if that held a and b, and now a, b and c
        // are there, only c is purged.
        for (const QString& package : InstalledPackages()) {
            if (!before_.count(package)) {
                added << package;
            }
        }
        if (!added.isEmpty()) {
            RunTool("apt-get", QStringList{"-y", "-o", "DPkg::Lock::Timeout=300", "purge"} + added);
        }
    }
    Uninstall(const Uninstall&) = delete;
    Uninstall& operator=(const Uninstall&) = delete;

private:
    std::set<QString> before_;
};

TEST(DebianPackage, InstallsStartsFromItsMenuEntryOpensADuePageAndIsRemoved) {
    const fs::path deb = Package();
    ASSERT_FALSE(deb.empty()) << "no package in " << PAGEBELL_PACKAGE_DIR;
    if (::geteuid() != 0 || QStandardPaths::findExecutable("apt-get").isEmpty()) {
        GTEST_SKIP() << "installing the package needs root and apt-get (CI has both)";
    }
    const std::set<QString> before = InstalledPackages();
    // This has to come before the Uninstall guard exists, since its destructor would purge a copy
    // that the user had installed. The colon keeps a longer name such as pagebell-extra from
    // matching.
    for (const QString& package : before) {
        if (package.startsWith("pagebell:")) {
            GTEST_SKIP() << "pagebell is installed on this machine already; the test leaves it be";
        }
    }
    {
        // Made before the install, so a half-finished one is cleaned up too. As the first object
        // in the block it is destroyed last, after the desktop session.
        const Uninstall uninstall(before);
        // Without recommended packages, the program has to run on its declared dependencies alone.
        const Result installed =
            RunTool("apt-get", {"install", "-y", "--no-install-recommends", "-o",
                                "DPkg::Lock::Timeout=300", QString::fromStdString(deb.string())});
        ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
        ASSERT_TRUE(fs::exists(kMenuEntry));
        EXPECT_TRUE(fs::exists(fs::path("/usr/share/icons/hicolor/scalable/apps") /
                               (PAGEBELL_APP_ID ".svg")));

        const QStringList command = MenuEntryCommand(kMenuEntry);
        ASSERT_FALSE(command.isEmpty()) << "the menu entry's Exec names no program on PATH";
        EXPECT_EQ(command.first(), "/usr/bin/pagebell");

        DesktopSession desktop;
        ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
        FakeBrowser browser{desktop};
        // The installed copy keeps its entries in the user's data folder.
        const fs::path data = desktop.Root() / "home/.local/share/pagebell";
        fs::create_directories(data);
        WriteDueEntry(data / "url.dat", "due", "https://example.com/installed");
        QProcess& program = desktop.StartProgramAt(command.first(), command.mid(1));
        EXPECT_FALSE(desktop.WaitForTrayIcon().isEmpty()) << "no tray icon appeared";
        // Has to be an ASSERT: the next check takes front(), which needs at least one call.
        ASSERT_TRUE(DesktopSession::WaitUntil([&] { return !browser.Calls().empty(); }, 30s))
            << "the due page did not open";
        EXPECT_THAT(browser.Calls().front(), testing::ElementsAre("https://example.com/installed"));
        desktop.Screenshot("package-installed-tray");
        ASSERT_TRUE(Terminate(program));
        EXPECT_EQ(program.exitCode(), 0);
        // The test runs as root, so file permissions would not have stopped such a write.
        EXPECT_FALSE(fs::exists("/usr/bin/url.dat")) << "the installed copy wrote beside itself";
        EXPECT_FALSE(fs::exists("/usr/bin/info.pb"));
    }
    // The block above has ended, so the guard has already purged the package and what came with
    // it.
    EXPECT_FALSE(fs::exists("/usr/bin/pagebell")) << "the package was not removed";
    EXPECT_FALSE(fs::exists(kMenuEntry));
    EXPECT_EQ(InstalledPackages(), before) << "the machine's packages changed";
}

} // namespace
} // namespace pagebell::e2e
