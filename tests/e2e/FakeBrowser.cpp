#include "e2e/FakeBrowser.h"

#include <fstream>

namespace pagebell::e2e {

namespace fs = std::filesystem;

FakeBrowser::FakeBrowser(const DesktopSession& desktop)
    : program_(desktop.Root() / "browser dir" / "fake-browser"),
      log_(desktop.Root() / "browser.log") {
    fs::create_directories(program_.parent_path());
    // One line with the argument count, then each argument between brackets.
    std::ofstream(program_) << "#!/bin/sh\n"
                            << "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; }"
                            << " >> '" << log_.string() << "'\n";
    fs::permissions(program_, fs::perms::owner_all);

    const fs::path home = desktop.Root() / "home";
    fs::create_directories(home / ".local/share/applications");
    std::ofstream(home / ".local/share/applications/fake-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=\"" << program_.string()
        << "\" %u\n";
    std::ofstream(home / ".config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/https=fake-browser.desktop\n"
        << "x-scheme-handler/http=fake-browser.desktop\ntext/html=fake-browser.desktop\n";
}

std::vector<std::vector<std::string>> FakeBrowser::Calls() const {
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
        const int count = std::stoi(line);
        std::vector<std::string> arguments;
        for (int i = 0; i < count && std::getline(in, line); ++i) {
            // An argument with line breaks would span lines; the program never passes one.
            arguments.push_back(line.size() >= 2 ? line.substr(1, line.size() - 2) : line);
        }
        calls.push_back(arguments);
    }
    return calls;
}

} // namespace pagebell::e2e
