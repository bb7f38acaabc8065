/*
 * Runs the probe program as a child process under the leak checker and judges it by exit code and
 * error output. A run that frees its memory must end with 0 and no report, and one that loses it
 * must fail with a report naming the handler.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct ProbeRun {
    int exitCode;
    QString errors;
};

// Runs the probe on the offscreen platform with the suppressions the test suites use.
ProbeRun Probe(const QString& mode) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The slow unwinder also gets through frames built without frame pointers, so stacks that pass
    // through library code stay complete enough to match by function name.
    env.insert("ASAN_OPTIONS", "detect_leaks=1:fast_unwind_on_malloc=0");
    env.insert("LSAN_OPTIONS",
               QStringLiteral("suppressions=%1:print_suppressions=0").arg(LEAK_SUPPRESSIONS));
    probe.setProcessEnvironment(env);
    probe.start(LEAK_PROBE, {mode});
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        return {-1, "the probe did not end"};
    }
    // A crash gives -1 like a timeout, so neither can pass for exit code 0.
    return {probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1,
            QString::fromLocal8Bit(probe.readAllStandardError())};
}

TEST(LeakSuppressions, WidgetProgramThatFreesEverythingRunsClean) {
    const ProbeRun run = Probe("free");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("LeakSanitizer")) << run.errors.toStdString();
}

TEST(LeakSuppressions, LeakInATimerHandlerIsReported) {
    const ProbeRun run = Probe("leak");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("LeakSanitizer: detected memory leaks"))
        << run.errors.toStdString();
    // OnTimer loses 64 ints of 4 bytes: 64 * 4 = 256.
    EXPECT_TRUE(run.errors.contains("256 byte(s) leaked")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("OnTimer")) << run.errors.toStdString();
}

} // namespace
