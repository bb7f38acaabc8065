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
    QAccessibleBridge* create(const QString&) override { return new pagebell::RecordingBridge; }
};

Q_IMPORT_PLUGIN(AccessibleEventRecorderPlugin)

#include "AccessibleEventRecorder.moc"
