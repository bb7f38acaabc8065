#include "e2e/wine/WineDesktop.h"

#include <QDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#ifndef PAGEBELL_WINDOWS_PROGRAM
#error "PAGEBELL_WINDOWS_PROGRAM must name the unpacked Windows program's folder"
#endif

namespace pagebell::e2e {
namespace {

namespace fs = std::filesystem;

QString Str(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Windows' name of a file of this machine: Wine's drive Z: is the root.
QString WindowsPath(const fs::path& path) {
    return "Z:" + Str(path).replace('/', '\\');
}

// The suite's prefix, with the windows on the session's display.
const std::pair<const char*, const char*> kWineEnvironment[] = {
    {"PAGEBELL_WINEPREFIX", PAGEBELL_WINE_PREFIX},
    {"PAGEBELL_WINE_GRAPHICS", "x11"},
    {"WINEPREFIX", PAGEBELL_WINE_PREFIX},
};

int RunInPrefix(const QProcessEnvironment& env, const QStringList& arguments) {
    QProcess wine;
    wine.setProcessEnvironment(env);
    wine.start(PAGEBELL_WINE_RUN, arguments);
    if (!wine.waitForFinished(120000)) {
        wine.kill();
        wine.waitForFinished();
        return -1;
    }
    return wine.exitStatus() == QProcess::NormalExit ? wine.exitCode() : -1;
}

} // namespace

WineDesktop::WineDesktop(DesktopSession& desktop)
    : desktop_(desktop), folder_(desktop.Root() / "Pagebell") {
    fs::copy(PAGEBELL_WINDOWS_PROGRAM, folder_, fs::copy_options::recursive);
    for (const auto& [name, value] : kWineEnvironment) {
        desktop_.SetEnv(name, value);
    }
    std::error_code ignored;
    fs::remove(StartupFolder() / "Pagebell.lnk", ignored);
}

// Wine's processes of this test, its desktop window and notification area among them, go with
// the test's display.
WineDesktop::~WineDesktop() {
    QProcess::execute(PAGEBELL_WINESERVER, {"-k"});
}

void WineDesktop::PreparePrefix() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : kWineEnvironment) {
        env.insert(name, value);
    }
    // Wine leaves the QT_ variables of the Unix environment out; the prefix's own environment
    // gives them. The dispatcher's ticks are written to standard error, as on Linux.
    RunInPrefix(
        env, {"reg", "add", "HKCU\\Environment", "/v", "QT_FORCE_STDERR_LOGGING", "/d", "1", "/f"});
    RunInPrefix(env, {"reg", "add", "HKCU\\Environment", "/v", "QT_LOGGING_RULES", "/d",
                      "pagebell.dispatcher.debug=true", "/f"});
    QProcess::execute(PAGEBELL_WINESERVER, {"-k"});
}

fs::path WineDesktop::StartupFolder() {
    const char* user = std::getenv("USER");
    return fs::path(PAGEBELL_WINE_PREFIX) / "drive_c/users" / (user && *user ? user : "root") /
           "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/StartUp";
}

QProcess& WineDesktop::Start() {
    return desktop_.StartProgramAt(PAGEBELL_WINE_RUN, {Str(folder_ / "Pagebell.exe")});
}

int WineDesktop::RunWine(const QStringList& arguments) {
    return RunInPrefix(desktop_.Environment(), arguments);
}

void WineDesktop::RegisterRecorderForHttps(const fs::path& record) {
    const fs::path recorder = desktop_.Root() / "Browser" / "recorder.exe";
    fs::create_directories(recorder.parent_path());
    fs::copy_file(PAGEBELL_WINDOWS_RECORDER, recorder);
    const QString command = "\"" + WindowsPath(recorder) + "\" \"%1\"";
    // Wine's classes are the machine's: what the user registers is not seen by the shell.
    RunWine({"reg", "add", "HKCR\\https\\shell\\open\\command", "/ve", "/d", command, "/f"});
    desktop_.SetEnv("PAGEBELL_RECORD_TO", WindowsPath(record));
}

std::vector<std::string> WineDesktop::RecordedArguments(const fs::path& record) {
    std::ifstream in(record, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // UTF-16 words, each ended by a zero, then a line feed.
    if (bytes.size() < 2 || bytes.size() % 2 != 0 ||
        bytes.compare(bytes.size() - 2, 2, std::string("\n\0", 2)) != 0) {
        return {};
    }
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size() / 2 - 1));
    std::vector<std::string> words;
    for (const QString& word : text.split(QChar(0), Qt::SkipEmptyParts)) {
        words.push_back(word.toStdString());
    }
    return words;
}

} // namespace pagebell::e2e
