// The least a Qt 6 program can do to sit in the notification area: one icon, no menu, no
// forms. The whole-process benchmarks measure Pagebell against it.
//
// With BARE_TRAY_TICK_MS set it also runs an empty timer of that interval that says "tick:" on
// the standard error, as Pagebell's dispatcher does when its log is on: what waking up every
// minute costs a Qt program that does nothing when it wakes.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtGlobal>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPixmap pixmap(22, 22);
    pixmap.fill(QColor(0, 128, 128));
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.show();
    QTimer tick;
    const int tickMs = qEnvironmentVariableIntValue("BARE_TRAY_TICK_MS");
    if (tickMs > 0) {
        QObject::connect(&tick, &QTimer::timeout, [] { qInfo("tick:"); });
        tick.start(tickMs);
    }
    return QApplication::exec();
}
