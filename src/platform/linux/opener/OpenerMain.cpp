// pagebell-open: opens one page, or names the desktop's web browser, and ends (see
// OpenerProtocol.h). Pagebell starts it for each page so that GIO, which knows the desktop's
// rules for starting applications, is loaded only for as long as a start takes.
#include "platform/linux/opener/DefaultBrowser.h"
#include "platform/linux/opener/OpenPage.h"
#include "platform/linux/opener/ProgramStart.h"
#include "platform/linux/opener/ReportChannel.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace pagebell::opener;

int PrintDefaultBrowser() {
    const std::string entry = FindDefaultWebBrowser();
    if (entry.empty()) {
        return kNoBrowser;
    }
    std::fwrite(entry.data(), 1, entry.size(), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kOpened : kNotOpened;
}

// `open` starts the browser and tells its callback the moment it did.
template <typename Open> int Report(Open open) {
    ReportChannel report;
    const Outcome outcome = open([&] { report.Started(); });
    report.Write(outcome.detail);
    return outcome.status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kDefaultBrowserMode) == 0) {
        return PrintDefaultBrowser();
    }
    if (argc == 4 && std::strcmp(argv[1], kProgramMode) == 0) {
        return Report([&](const StartedCallback& started) {
            return StartProgram(argv[2], argv[3], started);
        });
    }
    if (argc != 3 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: pagebell-open %s\n       pagebell-open ENTRY ADDRESS\n"
                     "       pagebell-open %s PROGRAM ADDRESS\n",
                     kDefaultBrowserMode, kProgramMode);
        return kUsage;
    }
    return Report(
        [&](const StartedCallback& started) { return OpenPage(argv[1], argv[2], started); });
}
