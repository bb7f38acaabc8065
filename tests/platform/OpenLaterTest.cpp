// Opening a page without waiting for it: the helper runs while the event loop goes on, and the
// answer, the same as Open's, comes from the event loop.
#include "platform/IsolatedDesktop.h"
#include "platform/linux/ProcessLauncher.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sstream>

#ifndef PAGEBELL_OPENER
#error "PAGEBELL_OPENER must name the helper that opens pages"
#endif

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

// Each case rewrites web.desktop to point at a browser script that records its start and then
// behaves as the case says. The answer is checked twice: right after the call, and again once
// events have run.
TEST(OpenLater, AnswerComesFromTheEventLoopAsOpenWouldGiveIt) {
    IsolatedDesktop desktop;
    const fs::path starts = desktop.Root() / "starts";
    const fs::path recorder = WriteRecorder(desktop.Root() / "opt/web/record", starts);
    const fs::path pids = desktop.Root() / "pids";
    struct Case {
        const char* name;
        std::string then; // what the browser does once it has noted its start
        const char* url;
        bool opened;
    };
    // The exec in KeepsRunning keeps the process id just written, so the kill at the end hits the
    // sleep itself. AddressLikeAnOption would exit with 0 if started, so its failure has to come
    // from the refusal of the address.
    const Case cases[] = {
        {"KeepsRunning", "echo $$ >> '" + pids.string() + "'\nexec sleep 60\n",
         "https://example.com/", true},
        {"FailsAtOnce", "exit 1\n", "https://example.com/", false},
        {"AddressLikeAnOption", "exit 0\n", "--new-window", false},
    };
    ProcessLauncher launcher(PAGEBELL_OPENER);
    for (const Case& c : cases) {
        const fs::path browser = WriteScript(desktop.Root() / "opt/web" / c.name,
                                             "#!/bin/sh\n'" + recorder.string() + "' \"$@\"\n" + c.then);
        const fs::path entry = desktop.InstallEntry("web.desktop", "\"" + browser.string() + "\" %u");
        // Fresh for each case; the callback writes to it by reference, so the answer has to arrive
        // within this iteration.
        std::optional<LaunchResult> answer;
        launcher.OpenLater("\"" + entry.string() + "\"", c.url,
                           [&answer](const LaunchResult& result) { answer = result; });
        // A refused address needs no helper and is answered inside the call; for the others no
        // event has run yet, so an answer here would mean that OpenLater had waited.
        const bool refusedAtOnce = std::string(c.url).starts_with("-");
        EXPECT_EQ(answer.has_value(), refusedAtOnce) << c.name << ": answered before the helper ran";
        // Must be an ASSERT, because the lines below read the answer.
        ASSERT_TRUE(RunEventsUntil([&] { return answer.has_value(); }, std::chrono::seconds(30)))
            << c.name << ": no answer";
        EXPECT_EQ(answer->opened, c.opened) << c.name << ": " << answer->reason;
        EXPECT_EQ(answer->reason.empty(), c.opened) << c.name;
    }
    // The browser left running would otherwise sleep on for up to a minute after the test.
    std::istringstream lines(ReadFile(pids));
    for (pid_t pid = 0; lines >> pid;) {
        ::kill(pid, SIGKILL);
    }
}

} // namespace
} // namespace pagebell::test
