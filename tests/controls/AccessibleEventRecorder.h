#pragma once

#include <QAccessible>
#include <QString>

#include <vector>

namespace pagebell {

// One accessibility event as the platform's bridge to screen readers receives it, with what
// the object it names said about itself at that moment.
struct HeardEvent {
    QAccessible::Event type;
    QObject* object;
    QAccessible::State changed; // for StateChanged
    QAccessible::Role role;
    QString name;
};

// Every accessibility event of the suite so far, oldest first. A bridge built into the suite
// receives them, as the platform's own bridge would, whether or not a screen reader runs.
std::vector<HeardEvent>& HeardEvents();

} // namespace pagebell
