/*
 * Runs a callback once when the session or a signal asks the program to end. The signal handler
 * writes a byte into a socket pair, a QSocketNotifier at the other end wakes the event loop, and
 * the callback runs there. Qt's commitDataRequest is the second route; both meet in End, which
 * lets only the first request through.
 */
#include "platform/SessionEvents.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pagebell {
namespace {

// Global because a signal handler is given no object. The handler writes to index 1, the notifier
// reads index 0, and -1 means there is no pair.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    // write may change errno, and the code that was interrupted may be about to read its own
    // value.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// Signals are turned into a byte on a socket so that the event loop, not the signal handler,
// does the closing.
class UnixSessionEvents final : public SessionEvents {
public:
    explicit UnixSessionEvents(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
        // The destructor leaves the pair open, so a later object uses it again instead of making
        // another.
        if (signalPipe[0] < 0 &&
            ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
            signalPipe[0] = signalPipe[1] = -1;
        }
        // The write end is set non-blocking, so a full socket cannot hang the signal handler.
        if (signalPipe[0] >= 0) {
            ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
            notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
                char buffer[16];
                [[maybe_unused]] const auto got = ::read(signalPipe[0], buffer, sizeof buffer);
                End();
            });
            struct sigaction action {};
            action.sa_handler = OnSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(SIGTERM, &action, nullptr);
            ::sigaction(SIGINT, &action, nullptr);
            ::sigaction(SIGHUP, &action, nullptr);
        }
        // The cast gives null when there is no GUI application; then only the signals are watched.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(app, &QGuiApplication::commitDataRequest, &context_,
                             [this](QSessionManager&) { End(); });
        }
    }

    ~UnixSessionEvents() override {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGHUP, &action, nullptr);
    }

private:
    void End() {
        if (!ended_) {
            // Set before the call, so a second request that arrives while onEnd_ is still running
            // does not start it again.
            ended_ = true;
            onEnd_();
        }
    }

    std::function<void()> onEnd_;
    QObject context_; // ends the connections with this object
    std::unique_ptr<QSocketNotifier> notifier_;
    bool ended_ = false;
};

} // namespace

std::unique_ptr<SessionEvents> SessionEvents::Watch(std::function<void()> onEnd) {
    return std::make_unique<UnixSessionEvents>(std::move(onEnd));
}

} // namespace pagebell
