#pragma once

#include "fakes/TempFolder.h"

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pagebell::test {

// A desktop of the test's own for the helper that opens pages, which takes it from this
// process's environment: HOME and the XDG folders in a temporary tree that holds no
// applications but the test's, no session bus, and first on PATH an xdg-open that only notes
// that it was asked (the real one starts and then fails on many desktops); Qt's own opener
// (QDesktopServices) notes it too. The environment is put back when the object goes.
class IsolatedDesktop {
public:
    IsolatedDesktop();
    ~IsolatedDesktop();
    IsolatedDesktop(const IsolatedDesktop&) = delete;
    IsolatedDesktop& operator=(const IsolatedDesktop&) = delete;

    const std::filesystem::path& Root() const { return folder_.Path(); }
    // The user's applications folder, where the test's desktop entries go.
    std::filesystem::path Applications() const;
    // Writes a desktop entry with this Exec line (and any further lines) into Applications().
    std::filesystem::path InstallEntry(const std::string& file, const std::string& exec,
                                       const std::string& more = {}) const;
    // The user's mimeapps.list, "[Default Applications]" and then the lines given.
    void SetDefaults(const std::string& lines) const;
    // Helpers run from now on use this session bus.
    void UseSessionBus(const std::string& address);
    // Whether xdg-open or Qt's opener was asked to open anything.
    bool DesktopOpenerAsked() const;

private:
    void Set(const char* name, const std::string& value);
    void Unset(const char* name);

    TempFolder folder_;
    std::unique_ptr<QObject> qtOpener_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);
// Writes a shell script and makes it executable.
std::filesystem::path WriteScript(const std::filesystem::path& path, const std::string& script);

// A program that notes each of its starts in a file of its own in `starts`: each argument
// ended by a zero byte, then the value of PAGEBELL_MARK on a line of its own. The file appears
// whole.
std::filesystem::path WriteRecorder(const std::filesystem::path& path,
                                    const std::filesystem::path& starts);

struct RecordedStart {
    std::vector<std::string> arguments;
    std::string mark;
    bool operator==(const RecordedStart&) const = default;
};
// The starts that a recorder has noted so far, in no particular order.
std::vector<RecordedStart> RecordedStarts(const std::filesystem::path& starts);
// Waits until a recorder has noted `count` starts or ten seconds have passed; the starts
// noted by then.
std::vector<RecordedStart> WaitForStarts(const std::filesystem::path& starts, std::size_t count);

// Runs the event loop until `done` holds or `timeout` has passed: pages open while the program
// goes on, their answers coming from the event loop. Whether `done` held.
bool RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace pagebell::test
