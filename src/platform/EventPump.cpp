/*
 * Serves pending Qt events, or blocks the calling thread.
 */
#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QThread>

namespace pagebell {

void EventPump::ProcessMessages() {
    QCoreApplication::processEvents();
}

void EventPump::Sleep(int milliseconds) {
    // Needs zero or more: the cast would turn -1 into a huge wait.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace pagebell
