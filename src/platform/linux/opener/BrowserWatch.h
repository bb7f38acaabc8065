#pragma once

#include "platform/linux/opener/Outcome.h"

#include <glib.h>

#include <string>

namespace pagebell::opener {

// Watches the browser just started as this process's child `pid` (spawned with
// G_SPAWN_DO_NOT_REAP_CHILD) for kWatchWindowMs. It opened the page when it is still running
// then, or ended with status 0 before (it handed the page to its running copy); it failed,
// told as kBrowserFailed under `name`, when it ended sooner with another status or by a signal.
Outcome WatchStartedBrowser(GPid pid, const std::string& name);

} // namespace pagebell::opener
