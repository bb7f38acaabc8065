// A stand-in for an application started through D-Bus activation: it takes the bus name it is
// given, serves org.freedesktop.Application at the object path freedesktop.org derives from
// that name, and writes the addresses of each Open call into a file, each ended by a zero byte.
// How it answers is the second argument:
//   reply    replies to every call
//   error    replies with an error
//   vanish   leaves the bus without replying
//   silent   never replies
// It prints "ready" once its name is on the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>

class Application final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    Application(QString answer, QString record)
        : answer_(std::move(answer)), record_(std::move(record)) {}

public slots:
    void Open(const QStringList& uris, const QVariantMap&) {
        QByteArray bytes;
        for (const QString& uri : uris) {
            bytes += uri.toUtf8() + '\0';
        }
        QFile part(record_ + ".part");
        if (part.open(QIODevice::WriteOnly)) {
            part.write(bytes);
            part.close();
            QFile::rename(record_ + ".part", record_);
        }
        Answer();
    }
    void Activate(const QVariantMap&) { Answer(); }
    void ActivateAction(const QString&, const QVariantList&, const QVariantMap&) { Answer(); }

private:
    void Answer() {
        if (answer_ == "error") {
            sendErrorReply(QDBusError::Failed, QStringLiteral("the stand-in refuses"));
        } else if (answer_ == "vanish") {
            std::_Exit(0);
        } else if (answer_ == "silent") {
            setDelayedReply(true);
        }
    }

    QString answer_;
    QString record_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: application_service_stub NAME reply|error|vanish|silent RECORD\n",
                   stderr);
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    QString path = '/' + name;
    path.replace('.', '/').replace('-', '_');
    Application application(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(path, &application, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(name)) {
        std::fputs("the name could not be taken\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "ApplicationServiceStub.moc"
