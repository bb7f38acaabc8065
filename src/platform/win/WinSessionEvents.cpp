#include "platform/SessionEvents.h"
#include "platform/TimeEvents.h"

#include "platform/win/SessionWindow.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace pagebell {
namespace {

// What the hidden session window hears, handed to the event loop. The window answers the
// session's end only when it goes, with the program, or after its grace: the program has
// saved by then.
class WindowEvents final : public SessionEvents, public TimeEvents {
public:
    explicit WindowEvents(std::unique_ptr<SessionWindow> window) : window_(std::move(window)) {}

private:
    std::unique_ptr<SessionWindow> window_;
};

std::function<void()> InEventLoop(std::function<void()> call) {
    return [call = std::move(call)] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::QueuedConnection);
    };
}

std::unique_ptr<WindowEvents> WatchWindow(SessionWindow::Callbacks callbacks) {
    std::unique_ptr<SessionWindow> window = SessionWindow::Start(std::move(callbacks));
    return window ? std::make_unique<WindowEvents>(std::move(window)) : nullptr;
}

} // namespace

std::unique_ptr<SessionEvents> SessionEvents::Watch(std::function<void()> onEnd) {
    return WatchWindow({InEventLoop(std::move(onEnd)), {}});
}

std::unique_ptr<TimeEvents> TimeEvents::Watch(std::function<void()> onChange) {
    return WatchWindow({{}, InEventLoop(std::move(onChange))});
}

} // namespace pagebell
