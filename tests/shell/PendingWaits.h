#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <vector>

namespace pagebell::test {

// QTimer::singleShot leaves its wait with the event dispatcher, in an object that the
// dispatcher holds. A test finds such a wait by its length and ends it at once, as its time
// would, rather than waiting that long.
struct PendingWait {
    QPointer<QObject> holder;
    int timerId = 0;
    int interval = 0; // milliseconds
};

inline std::vector<PendingWait> PendingWaits() {
    std::vector<PendingWait> waits;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (QObject* holder : dispatcher->children()) {
        for (const QAbstractEventDispatcher::TimerInfo& timer :
             dispatcher->registeredTimers(holder)) {
            waits.push_back({holder, timer.timerId, timer.interval});
        }
    }
    return waits;
}

// The waits of `interval` milliseconds that were not pending `before`.
inline std::vector<PendingWait> WaitsBegunSince(const std::vector<PendingWait>& before,
                                                int interval) {
    std::vector<PendingWait> begun;
    for (const PendingWait& wait : PendingWaits()) {
        const bool old = std::any_of(before.begin(), before.end(), [&](const PendingWait& seen) {
            return seen.holder == wait.holder && seen.timerId == wait.timerId;
        });
        if (!old && wait.interval == interval) {
            begun.push_back(wait);
        }
    }
    return begun;
}

inline void EndWait(const PendingWait& wait) {
    QTimerEvent event(wait.timerId);
    QCoreApplication::sendEvent(wait.holder, &event);
}

} // namespace pagebell::test
