/*
 * Runs the helper to its end on the calling thread, reports the outcome as an OpenerRun, and works
 * out where the helper lies on disk. One deadline covers both starting and finishing, so a slow
 * start leaves less time to run.
 */
#include "platform/linux/OpenerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#ifndef PAGEBELL_OPENER_FROM_BINDIR
#error "PAGEBELL_OPENER_FROM_BINDIR must name the helper's folder relative to the program's"
#endif

namespace pagebell {

namespace fs = std::filesystem;

OpenerRun RunOpener(const fs::path& opener, const QStringList& arguments,
                    std::chrono::milliseconds timeout) {
    QProcess process;
    process.setProgram(QFile::decodeName(opener.c_str()));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own complaints (a wrong call) go to the program's log; what it starts gets none.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QDeadlineTimer deadline(timeout);
    process.start();
    OpenerRun run;
    if (!process.waitForStarted(static_cast<int>(deadline.remainingTime()))) {
        run.problem = process.errorString();
        return run;
    }
    if (!process.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
        process.kill();
        // kill only sends the signal; this wait lets the process really end, so that what it wrote
        // before dying can still be read into the report.
        process.waitForFinished(-1);
        run.end = OpenerRun::End::kTimedOut;
        run.report = process.readAllStandardOutput();
        return run;
    }
    run.report = process.readAllStandardOutput();
    // exitCode keeps its initial -1 here, as a crash gives no exit code.
    if (process.exitStatus() == QProcess::CrashExit) {
        run.end = OpenerRun::End::kCrashed;
        return run;
    }
    run.end = OpenerRun::End::kExited;
    run.exitCode = process.exitCode();
    return run;
}

fs::path InstalledOpener() {
    const fs::path folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const fs::path beside = folder / "pagebell-open";
    // Normalised as text only: /usr/bin with ../libexec would give /usr/libexec/pagebell-open,
    // without following links.
    const fs::path installed =
        (folder / PAGEBELL_OPENER_FROM_BINDIR / "pagebell-open").lexically_normal();
    std::error_code ignored;
    return !fs::exists(beside, ignored) && fs::exists(installed, ignored) ? installed : beside;
}

} // namespace pagebell
