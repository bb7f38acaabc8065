/*
 * Waits on a child process until it ends or a time limit passes, and turns whichever came first
 * into an Outcome. Two event sources on a private main loop set flags in one Watch on the caller's
 * stack, and the loop runs until either flag is set.
 */
#include "platform/linux/opener/BrowserWatch.h"

#include <sys/wait.h>

namespace pagebell::opener {
namespace {

struct Watch {
    bool ended = false;
    bool windowOver = false;
    int waitStatus = 0;
};

void OnEnded(GPid, gint waitStatus, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    watch->ended = true;
    watch->waitStatus = waitStatus;
}

gboolean OnWindowOver(gpointer data) {
    static_cast<Watch*>(data)->windowOver = true;
    return G_SOURCE_REMOVE;
}

Outcome Ended(const std::string& name, int waitStatus) {
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) {
        return {kOpened, {}};
    }
    // A browser that exits with 1 gives the name, then "exit 1"; one killed by signal 11 gives the
    // name, then "signal 11".
    const std::string how =
        WIFEXITED(waitStatus)
            ? std::string(kExitedWord) + std::to_string(WEXITSTATUS(waitStatus))
            : std::string(kSignalWord) +
                  std::to_string(WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0);
    return {kBrowserFailed, name + "\n" + how + "\n"};
}

} // namespace

Outcome WatchStartedBrowser(GPid pid, const std::string& name) {
    // A context of its own: nothing else the helper or GIO attached runs meanwhile.
    GMainContext* context = g_main_context_new();
    Watch watch;
    GSource* child = g_child_watch_source_new(pid);
    g_source_set_callback(child, G_SOURCE_FUNC(OnEnded), &watch, nullptr);
    GSource* window = g_timeout_source_new(kWatchWindowMs);
    g_source_set_callback(window, OnWindowOver, &watch, nullptr);
    g_source_attach(child, context);
    g_source_attach(window, context);
    while (!watch.ended && !watch.windowOver) {
        g_main_context_iteration(context, TRUE);
    }
    // Both callbacks hold a pointer to the local watch, so the sources are destroyed before it
    // goes out of scope.
    for (GSource* source : {child, window}) {
        g_source_destroy(source);
        g_source_unref(source);
    }
    g_main_context_unref(context);
    // When both flags were set in the same iteration, the child's end wins, so a failure is not
    // taken for a running browser.
    return watch.ended ? Ended(name, watch.waitStatus) : Outcome{kOpened, {}};
}

} // namespace pagebell::opener
