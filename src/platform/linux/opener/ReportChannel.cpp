/*
 * Moves the report to a private descriptor, puts /dev/null on standard input and output, and
 * writes each report text in full unless a write fails.
 */
#include "platform/linux/opener/ReportChannel.h"

#include "platform/linux/opener/OpenerProtocol.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pagebell::opener {

// The duplicate must be taken before the body replaces standard output. Asking for 3 or higher
// keeps it clear of the standard descriptors.
ReportChannel::ReportChannel() : fd_(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)) {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) {
        return;
    }
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO}) {
        ::dup2(null, standard); // the copies are inherited: dup2 does not copy close-on-exec
    }
    if (null > STDERR_FILENO) {
        ::close(null);
    }
}

ReportChannel::~ReportChannel() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ReportChannel::Started() {
    if (!started_) {
        started_ = true;
        Write(kStartedLine);
    }
}

// A write may take only part of the text, so the loop goes on with the rest.
void ReportChannel::Write(std::string_view text) {
    while (fd_ >= 0 && !text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace pagebell::opener
