/*
 * Sets up a shell script as the session's default browser and reads back what it logged. The
 * constructor writes the script, its desktop entry and the default-application list. Each start
 * then appends a block to browser.log, which Calls and Marks parse afresh on each call, so they
 * can be polled while the program runs.
 */
#include "e2e/FakeBrowser.h"

#include "store/Clock.h"
#include "store/Url.h"

#include <fstream>

namespace pagebell::e2e {

namespace fs = std::filesystem;

namespace {

struct Start {
    std::vector<std::string> arguments;
    std::string mark;
};

// A start with one option is logged as "2", "[--new-window]", the bracketed address and "mark=". A
// log that does not exist yet reads as no starts, which is what waiting tests rely on.
std::vector<Start> ReadStarts(const fs::path& log) {
    std::vector<Start> starts;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const int count = std::stoi(line);
        Start start;
        // Dropping the first and last character removes the brackets. They give an empty argument
        // a visible line, "[]", which comes back as "".
        for (int i = 0; i < count && std::getline(in, line); ++i) {
            // An argument with line breaks would span lines; the program never passes one.
            start.arguments.push_back(line.size() >= 2 ? line.substr(1, line.size() - 2) : line);
        }
        if (std::getline(in, line) && line.rfind("mark=", 0) == 0) {
            start.mark = line.substr(5);
        }
        starts.push_back(start);
    }
    return starts;
}

} // namespace

FakeBrowser::FakeBrowser(const DesktopSession& desktop, const std::string& exec,
                         const std::string& id, const std::string& extraKeys)
    : program_(desktop.Root() / "browser dir" / "fake-browser"),
      log_(desktop.Root() / "browser.log") {
    fs::create_directories(program_.parent_path());
    // One line with the argument count, each argument between brackets, then the mark.
    std::ofstream(program_) << "#!/bin/sh\n"
                            << "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done;"
                            << " printf 'mark=%s\\n' \"$PAGEBELL_MARK\"; } >> '" << log_.string()
                            << "'\n";
    // The script is started as a program, so it needs the execute permission.
    fs::permissions(program_, fs::perms::owner_all);

    std::string line = exec;
    // Only the first "{}" is replaced. Quotes around it are up to the caller, and the blank in
    // "browser dir" makes them necessary.
    if (const auto at = line.find("{}"); at != std::string::npos) {
        line.replace(at, 2, program_.string());
    }
    const fs::path home = desktop.Root() / "home";
    fs::create_directories(home / ".local/share/applications");
    const std::string entry = id + ".desktop";
    std::ofstream(home / ".local/share/applications" / entry)
        << "[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=" << line << "\n"
        << extraKeys;
    // Both web schemes and the HTML type name the same entry, so a lookup by any of the three
    // finds this browser. The .config folder must already exist, as only the applications folder
    // is created here.
    std::ofstream(home / ".config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/https=" << entry << "\n"
        << "x-scheme-handler/http=" << entry << "\ntext/html=" << entry << "\n";
}

std::vector<std::vector<std::string>> FakeBrowser::Calls() const {
    std::vector<std::vector<std::string>> calls;
    for (const Start& start : ReadStarts(log_)) {
        calls.push_back(start.arguments);
    }
    return calls;
}

std::vector<std::string> FakeBrowser::Marks() const {
    std::vector<std::string> marks;
    for (const Start& start : ReadStarts(log_)) {
        marks.push_back(start.mark);
    }
    return marks;
}

double WriteDueEntry(const fs::path& urlDat, const std::string& key, const std::string& url) {
    SystemClock clock;
    TUrlList list(clock);
    TUrl* due = list.AddKey(key);
    due->Url = url;
    due->Kind = 0;
    due->SetActive(1);
    // Times are in days, so this is one hour ago.
    due->SetNextTime(clock.Now() - 1.0 / 24);
    list.SaveUrlFile(urlDat);
    return due->GetNextTime();
}

} // namespace pagebell::e2e
