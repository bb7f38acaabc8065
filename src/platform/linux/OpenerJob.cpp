#include "platform/linux/OpenerJob.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace pagebell {
namespace {

// Owns the helper's process and its deadline; ends itself once the run is told. A job still
// running when the application ends goes with it.
class OpenerJob final : public QObject {
public:
    OpenerJob(std::chrono::milliseconds timeout, std::function<void(const OpenerRun&)> done)
        : QObject(QCoreApplication::instance()), done_(std::move(done)) {
        deadline_.setSingleShot(true);
        deadline_.setInterval(timeout);
        connect(&deadline_, &QTimer::timeout, this, [this] { TimedOut(); });
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                run_.end = OpenerRun::End::kNotStarted;
                run_.problem = process_.errorString();
                Tell();
            }
        });
        connect(&process_, &QProcess::readyReadStandardOutput, this,
                [this] { run_.report += process_.readAllStandardOutput(); });
        connect(&process_, &QProcess::finished, this,
                [this](int exitCode, QProcess::ExitStatus status) {
                    if (told_) {
                        return;
                    }
                    run_.report += process_.readAllStandardOutput();
                    run_.end = status == QProcess::CrashExit ? OpenerRun::End::kCrashed
                                                             : OpenerRun::End::kExited;
                    run_.exitCode = exitCode;
                    Tell();
                });
    }

    // The process, ended here if it still runs, tells this job nothing more as it goes.
    ~OpenerJob() override {
        told_ = true;
        process_.disconnect(this);
    }

    void Start(const std::filesystem::path& opener, const QStringList& arguments) {
        process_.setProgram(QFile::decodeName(opener.c_str()));
        process_.setArguments(arguments);
        process_.setStandardInputFile(QProcess::nullDevice());
        // Its own complaints (a wrong call) go to the program's log; what it starts gets none.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        deadline_.start();
        process_.start();
    }

private:
    void TimedOut() {
        if (told_) {
            return;
        }
        run_.report += process_.readAllStandardOutput();
        run_.end = OpenerRun::End::kTimedOut;
        Tell();
        process_.kill();
    }

    // Told once; the job goes when the event loop next runs, its process with it.
    void Tell() {
        if (told_) {
            return;
        }
        told_ = true;
        deadline_.stop();
        const auto done = std::move(done_);
        done(run_);
        deleteLater();
    }

    QProcess process_;
    QTimer deadline_;
    OpenerRun run_;
    std::function<void(const OpenerRun&)> done_;
    bool told_ = false;
};

} // namespace

void StartOpener(const std::filesystem::path& opener, const QStringList& arguments,
                 std::chrono::milliseconds timeout, std::function<void(const OpenerRun&)> done) {
    auto* job = new OpenerJob(timeout, std::move(done));
    job->Start(opener, arguments);
}

} // namespace pagebell
