// Shows a window with a Japanese label and a tray icon, and once the label has been drawn
// writes a report of what Qt found: qt-smoke REPORT [STOP]. Without STOP it then quits;
// with it, it stays until the file STOP exists, so that the screen can be looked at first.
// Exits 0 once the report is written (and, given STOP, the file is there), 1 otherwise.
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int tickMs = 100;
constexpr int givingUpTicks = 600; // a minute without being shown or told to stop

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

QString reportOf(const QLabel& label, const QSystemTrayIcon& tray)
{
    const QFontInfo font(label.font());
    const QFontMetrics metrics(label.font());
    const QStringList lines {
        QStringLiteral("platform=") + QGuiApplication::platformName(),
        QStringLiteral("style=") + QApplication::style()->name(),
        QStringLiteral("tray-available=") + yesNo(QSystemTrayIcon::isSystemTrayAvailable()),
        QStringLiteral("tray-visible=") + yesNo(tray.isVisible()),
        QStringLiteral("label=") + label.text(),
        QStringLiteral("label-font=") + font.family(),
        QStringLiteral("label-font-has-japanese=") + yesNo(metrics.inFont(QChar(0x30C6))),
    };
    return lines.join(u'\n') + u'\n';
}

// Tells whether the widget has been drawn: the report waits for it, so that the screen shows
// the window by then.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

bool write(const QString& path, const QString& text)
{
    QSaveFile file(path); // appears whole or not at all
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2)
        return 1;
    const QString reportPath = arguments.at(1);
    const QString stopPath = arguments.size() > 2 ? arguments.at(2) : QString();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Pagebell"));
    auto* label = new QLabel(QStringLiteral("Pagebell テスト"));
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    PaintWatch paintWatch;
    label->installEventFilter(&paintWatch);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    window.resize(360, 120);
    window.move(40, 40);
    window.show();

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkCyan);
    QSystemTrayIcon tray {QIcon(pixmap)};
    tray.setToolTip(QStringLiteral("Pagebell"));
    tray.show();

    bool reported = false;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (!reported && paintWatch.painted && window.windowHandle()->isExposed()) {
            if (!write(reportPath, reportOf(*label, tray))) {
                app.exit(1);
                return;
            }
            reported = true;
        }
        if (reported && (stopPath.isEmpty() || QFileInfo::exists(stopPath)))
            app.exit(0);
        else if (ticks > givingUpTicks)
            app.exit(1);
    });
    timer.start(tickMs);
    return QApplication::exec();
}
