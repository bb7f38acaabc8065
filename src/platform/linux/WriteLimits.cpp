/*
 * Ignores SIGXFSZ, so a write past the file size limit returns an error instead of ending the
 * process.
 */
#include "platform/WriteLimits.h"

#include <csignal>

namespace pagebell {

void LetOversizeWritesFail() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace pagebell
