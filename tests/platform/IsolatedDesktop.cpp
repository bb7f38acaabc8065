/*
 * Builds a throwaway desktop by rewriting this process's environment, which child processes
 * inherit, and reads back from disk what those children did. Changes to the environment pass
 * through Set and Unset, which save the old value first so that the destructor can undo them.
 * Recorder scripts leave one file for each start, and RecordedStarts parses those files.
 * WaitForStarts polls for them while blocking the thread, whereas RunEventsUntil polls with the
 * event loop running.
 */
#include "platform/IsolatedDesktop.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace pagebell::test {

namespace fs = std::filesystem;

namespace {

const char* const kSchemes[] = {"http", "https", "gopher", "file"};

// Stands in for whatever QDesktopServices would start for these schemes.
class QtOpenerTrap final : public QObject {
    Q_OBJECT
public:
    QtOpenerTrap() {
        for (const char* scheme : kSchemes) {
            // Qt finds the slot by this name through the meta-object, so renaming Open or taking
            // it out of the slots breaks the trap without a compile error.
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
    }
    // Qt keeps a plain pointer to the handler, so the registrations must go before the object
    // does.
    ~QtOpenerTrap() override {
        for (const char* scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    bool asked = false;

public slots:
    void Open(const QUrl&) { asked = true; }
};

} // namespace

IsolatedDesktop::IsolatedDesktop() : qtOpener_(std::make_unique<QtOpenerTrap>()) {
    const fs::path root = Root();
    Set("HOME", (root / "home").string());
    Set("XDG_CONFIG_HOME", (root / "home/.config").string());
    Set("XDG_DATA_HOME", (root / "home/.local/share").string());
    Set("XDG_CACHE_HOME", (root / "home/.cache").string());
    Set("XDG_CONFIG_DIRS", (root / "etc/xdg").string());
    Set("XDG_DATA_DIRS", (root / "usr/share").string());
    Unset("XDG_CURRENT_DESKTOP");
    Unset("DBUS_SESSION_BUS_ADDRESS");
    // Without a bus address GIO looks for one here, and otherwise starts one for the display.
    Set("XDG_RUNTIME_DIR", (root / "runtime").string());
    Unset("DISPLAY");
    fs::create_directories(Applications());
    fs::create_directories(root / "runtime");
    // The XDG base directory specification wants the runtime folder open to its owner alone
    // (0700).
    fs::permissions(root / "runtime", fs::perms::owner_all);
    // Exits with 0, so a caller takes the page as opened; only the marker file shows that the
    // script ran.
    WriteScript(root / "bin/xdg-open",
                "#!/bin/sh\ntouch '" + (root / "xdg-open-asked").string() + "'\nexit 0\n");
    const char* path = std::getenv("PATH");
    // The old PATH stays behind the test's folder because the scripts still need tools such as
    // touch and mktemp.
    Set("PATH", (root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
}

IsolatedDesktop::~IsolatedDesktop() {
    // Newest first, since a name can be saved twice: with a bus address A at the start, the
    // constructor saves A and UseSessionBus then saves "unset"; going backwards unsets it and then
    // puts A back.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            ::unsetenv(it->first.c_str());
        }
    }
}

void IsolatedDesktop::Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    // Copied before the change, which may invalidate getenv's pointer; nullopt keeps an unset
    // variable apart from an empty one.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
}

void IsolatedDesktop::Unset(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::unsetenv(name);
}

fs::path IsolatedDesktop::Applications() const {
    return Root() / "home/.local/share/applications";
}

fs::path IsolatedDesktop::InstallEntry(const std::string& file, const std::string& exec,
                                       const std::string& more) const {
    const fs::path entry = Applications() / file;
    WriteFile(entry, "[Desktop Entry]\nType=Application\nName=Web\nExec=" + exec + "\n" + more);
    return entry;
}

void IsolatedDesktop::SetDefaults(const std::string& lines) const {
    WriteFile(Root() / "home/.config/mimeapps.list", "[Default Applications]\n" + lines);
}

void IsolatedDesktop::UseSessionBus(const std::string& address) {
    Set("DBUS_SESSION_BUS_ADDRESS", address);
}

bool IsolatedDesktop::DesktopOpenerAsked() const {
    // The script runs in another process and can only leave a file, while Qt's opener is caught in
    // this one and sets a flag. The cast holds because the constructor puts nothing but a
    // QtOpenerTrap there.
    return fs::exists(Root() / "xdg-open-asked") ||
           static_cast<const QtOpenerTrap&>(*qtOpener_).asked;
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so a script is completely written
    // before anyone runs it.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path WriteScript(const fs::path& path, const std::string& script) {
    WriteFile(path, script);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

fs::path WriteRecorder(const fs::path& path, const fs::path& starts) {
    // Written as part.Ab12Cd and then renamed to start.Ab12Cd in the same folder, so a reader that
    // skips part files never sees half a record.
    return WriteScript(path, "#!/bin/sh\nmkdir -p '" + starts.string() + "' && file=$(mktemp '" +
                                 starts.string() +
                                 "/part.XXXXXX') || exit 1\n"
                                 "{ printf '%s\\000' \"$@\"; printf '\\nmark=%s\\n' "
                                 "\"$PAGEBELL_MARK\"; } > \"$file\"\n"
                                 "mv \"$file\" \"$(dirname \"$file\")/start.${file##*.}\"\n");
}

std::vector<RecordedStart> RecordedStarts(const fs::path& starts) {
    std::vector<RecordedStart> recorded;
    std::error_code ignored;
    // The folder does not exist until the first start; the error code turns that into an empty
    // result instead of an exception.
    for (const auto& file : fs::directory_iterator(starts, ignored)) {
        if (file.path().filename().string().rfind("start.", 0) != 0) {
            continue;
        }
        const std::string bytes = ReadFile(file.path());
        // Searched from the end because an argument may itself contain this text. For arguments a
        // and b with mark 1 the bytes are a, 0, b, 0, then the mark line, so markAt is 4 and the
        // loop stops there after two arguments.
        const std::size_t markAt = bytes.rfind("\nmark=");
        RecordedStart start;
        for (std::size_t at = 0; at < markAt;) {
            const std::size_t end = bytes.find('\0', at);
            if (end == std::string::npos || end > markAt) {
                break;
            }
            start.arguments.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
        if (markAt != std::string::npos) {
            start.mark = bytes.substr(markAt + 6);
            if (!start.mark.empty() && start.mark.back() == '\n') {
                start.mark.pop_back();
            }
        }
        recorded.push_back(std::move(start));
    }
    return recorded;
}

bool RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    // The condition is tested before the deadline, so it is checked at least once even with a zero
    // timeout.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QEventLoop loop;
        // Wakes the loop after 20 ms at the latest, so that done is tested again even when no
        // other event arrives.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

std::vector<RecordedStart> WaitForStarts(const fs::path& starts, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<RecordedStart> recorded = RecordedStarts(starts);
    // Returns as soon as count is reached, so a surplus start that arrives later is not in the
    // result. No Qt events run on this thread meanwhile.
    while (recorded.size() < count && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(20);
        recorded = RecordedStarts(starts);
    }
    return recorded;
}

} // namespace pagebell::test

#include "IsolatedDesktop.moc"
