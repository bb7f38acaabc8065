// A widget program whose timer handler loses memory when asked to ("leak"), and frees it
// otherwise. The handler runs inside Qt's event loop, as every handler of the program does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {

int* kept = nullptr;

void OnTimer(bool leak) {
    kept = new int[64]();
    if (leak) {
        kept = nullptr;
    } else {
        delete[] kept;
        kept = nullptr;
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QTimer::singleShot(0, [leak] {
        OnTimer(leak);
        QApplication::quit();
    });
    return QApplication::exec();
}
