/*
 * Refuses an address that looks like an option, spawns the program through GLib, calls `started`,
 * and then lets the watch on the new pid decide the Outcome returned.
 */
#include "platform/linux/opener/ProgramStart.h"

#include "platform/linux/opener/BrowserWatch.h"
#include "platform/linux/opener/OptionLikeAddress.h"

#include <glib.h>
#include <unistd.h>

#include <vector>

namespace pagebell::opener {
namespace {

// The browser outlives the program and must not get the signals of its terminal.
void LeaveTheSession(gpointer) {
    ::setsid();
}

} // namespace

Outcome StartProgram(const std::string& program, const std::string& address,
                     const StartedCallback& started) {
    if (auto refused = RefuseOptionLikeAddress(address)) {
        return *refused;
    }
    // The array borrows the strings' own buffers, so both must outlive the spawn call; GLib finds
    // the end by the closing null.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (!address.empty()) {
        argv.push_back(const_cast<char*>(address.c_str()));
    }
    argv.push_back(nullptr);
    // Without G_SPAWN_DO_NOT_REAP_CHILD, GLib would detach the child and its exit could not be
    // waited for through the pid.
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                 G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    GPid pid = 0;
    g_autoptr(GError) error = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), nullptr, flags, LeaveTheSession, nullptr, &pid,
                       &error)) {
        return {kNotOpened, error->message};
    }
    started();
    return WatchStartedBrowser(pid, program);
}

} // namespace pagebell::opener
