#pragma once

#include "e2e/DesktopSession.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace pagebell::e2e {

// The Windows program as a new user unpacks it, run under Wine on the session's display: the
// unpacked folder is a copy of the build's for each test, the Wine prefix is the suite's, and
// Wine's processes end with the test.
class WineDesktop {
public:
    explicit WineDesktop(DesktopSession& desktop);
    ~WineDesktop();
    WineDesktop(const WineDesktop&) = delete;
    WineDesktop& operator=(const WineDesktop&) = delete;

    // The prefix made once for the suite, with what Windows' own environment gives the program.
    static void PreparePrefix();

    std::filesystem::path ProgramFolder() const { return folder_; }
    std::filesystem::path UrlDat() const { return folder_ / "url.dat"; }
    // The user's Startup folder in the prefix.
    static std::filesystem::path StartupFolder();

    QProcess& Start();
    // Runs a Windows program of Wine's (reg, wineboot) to its end; its exit status.
    int RunWine(const QStringList& arguments);
    // The stand-in browser registered as the user's handler of https addresses, which writes
    // each start's arguments into `record`.
    void RegisterRecorderForHttps(const std::filesystem::path& record);
    // The arguments of the recorder's start, once it wrote them; empty before.
    static std::vector<std::string> RecordedArguments(const std::filesystem::path& record);

private:
    DesktopSession& desktop_;
    std::filesystem::path folder_;
};

} // namespace pagebell::e2e
