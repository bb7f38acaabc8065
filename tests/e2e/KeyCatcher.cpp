// Another program the user types into: a window titled "key catcher" with one text field. It
// prints "ready" once it is on screen with the keyboard, and "text: ..." after each change.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("key catcher"));
    field.resize(400, 40);
    field.move(60, 400);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("text: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    field.show();
    QTimer ready;
    ready.setInterval(50);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (field.isActiveWindow() && field.hasFocus()) {
            ready.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    ready.start();
    return QApplication::exec();
}
