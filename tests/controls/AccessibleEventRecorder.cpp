#include "AccessibleEventRecorder.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

namespace pagebell {

std::vector<HeardEvent>& HeardEvents() {
    static std::vector<HeardEvent> events;
    return events;
}

namespace {

class RecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}

    // A destroyed object's interface must not be asked about the object any more.
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
        HeardEvent heard{event->type(), event->object(), {}, QAccessible::NoRole, {}};
        if (event->type() == QAccessible::StateChanged)
            heard.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        QAccessibleInterface* iface = event->accessibleInterface();
        if (event->type() != QAccessible::ObjectDestroyed && iface && iface->isValid()) {
            heard.role = iface->role();
            heard.name = iface->text(QAccessible::Name);
        }
        HeardEvents().push_back(heard);
    }
};

} // namespace

} // namespace pagebell

class AccessibleEventRecorderPlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "AccessibleEventRecorder.json")

public:
    // Qt keeps the bridges it loads to the end of the process and never frees them; the one
    // bridge lives as long, and goes with the program's own statics.
    QAccessibleBridge* create(const QString&) override {
        static pagebell::RecordingBridge bridge;
        return &bridge;
    }
};

Q_IMPORT_PLUGIN(AccessibleEventRecorderPlugin)

#include "AccessibleEventRecorder.moc"
