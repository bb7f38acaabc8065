/*
 * Opens a page by running the helper program and turns what came of it into a LaunchResult, with a
 * message for the user on failure. CallFor builds the helper's arguments or refuses the address;
 * Open then waits in RunOpener, while OpenLater hands the same arguments to StartOpener and
 * returns. Both read the outcome through ResultOfRun, so the same run gives the same result either
 * way.
 */
#include "platform/linux/ProcessLauncher.h"

#include "platform/TextCodec.h"
#include "platform/linux/OpenerJob.h"
#include "platform/linux/OpenerProcess.h"
#include "platform/linux/opener/OpenerProtocol.h"

#include <QCoreApplication>
#include <QFile>

namespace pagebell {
namespace {

QString NoBrowser() {
    return QCoreApplication::translate("ProcessLauncher", "既定のブラウザが見つかりません。");
}

// The helper's own start and GIO's loading take a moment beyond what it waits for an answer.
constexpr std::chrono::milliseconds kOpenerTimeout{opener::kActivationTimeoutMs + 5000};
// The helper watches a started browser within the time it is given.
static_assert(std::chrono::milliseconds(opener::kWatchWindowMs) < kOpenerTimeout);

// Trims blanks, then takes off one pair of surrounding quotes, so "/opt/b" in quotes becomes
// /opt/b. The size check keeps a lone quote, which both starts and ends the text, from counting as
// a pair.
QString Unquoted(const std::string& browserPath) {
    QString path = QString::fromStdString(browserPath).trimmed();
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) {
        path = path.mid(1, path.size() - 2);
    }
    return path;
}

LaunchResult NotStarted(const QString& detail) {
    return {false, QCoreApplication::translate("ProcessLauncher", "ブラウザを起動できません。\n%1")
                       .arg(detail)
                       .toStdString()};
}

QLatin1String Latin1(std::string_view text) {
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

// What follows kExitedWord is taken as the exit code; any other wording counts as an abnormal end.
// Both values go into one arg call, so a %2 within the program's name is not replaced.
QString Ended(const QString& program, const QString& how) {
    if (how.startsWith(Latin1(opener::kExitedWord))) {
        return QCoreApplication::translate("ProcessLauncher", "%1 が終了コード %2 で終わりました。")
            .arg(program, how.mid(Latin1(opener::kExitedWord).size()));
    }
    return QCoreApplication::translate("ProcessLauncher", "%1 が異常終了しました。").arg(program);
}

// What the helper says after kStartedLine: the browser's name, then how it ended.
LaunchResult BrowserFailed(const QString& report) {
    // split gives at least one entry, even for an empty report, so last() is valid. With a single
    // line the name is left empty and that line is read as how the browser ended.
    const QStringList lines = report.trimmed().split(u'\n');
    return NotStarted(Ended(lines.size() >= 2 ? lines.first() : QString(), lines.last()));
}

// What became of the page, by how the helper ended and what it reported (OpenerProtocol.h).
LaunchResult ResultOfRun(const OpenerRun& run, const std::filesystem::path& opener,
                         std::chrono::milliseconds timeout) {
    const QString helper = QFile::decodeName(opener.c_str());
    // Once the browser has started, an end that the program cannot read is no failure.
    const bool hasStarted = run.report.startsWith(Latin1(opener::kStartedLine));
    const QString report = QString::fromUtf8(
        hasStarted ? run.report.mid(Latin1(opener::kStartedLine).size()) : run.report);
    // How the run ended is settled first, since exitCode means something only after kExited.
    switch (run.end) {
    case OpenerRun::End::kNotStarted:
        return NotStarted(QCoreApplication::translate("ProcessLauncher", "%1 を実行できません: %2")
                              .arg(helper, run.problem));
    case OpenerRun::End::kTimedOut:
        if (hasStarted) {
            return {true, {}};
        }
        // The seconds are cut, not rounded: 2500 ms reads as 2.
        return NotStarted(
            QCoreApplication::translate("ProcessLauncher", "%1秒待っても起動が終わりませんでした。")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()));
    case OpenerRun::End::kCrashed:
        if (hasStarted) {
            return {true, {}};
        }
        return NotStarted(
            QCoreApplication::translate("ProcessLauncher", "%1 が異常終了しました。").arg(helper));
    case OpenerRun::End::kExited:
        break;
    }
    switch (run.exitCode) {
    case opener::kOpened:
        return {true, {}};
    case opener::kNoBrowser:
        return {false, NoBrowser().toStdString()};
    case opener::kNotOpened:
        return NotStarted(report.trimmed());
    case opener::kBrowserFailed:
        return BrowserFailed(report);
    default:
        return NotStarted(
            QCoreApplication::translate("ProcessLauncher", "%1 が終了コード %2 で終わりました。")
                .arg(helper, QString::number(run.exitCode)));
    }
}

} // namespace

ProcessLauncher::ProcessLauncher() : ProcessLauncher(InstalledOpener()) {}

ProcessLauncher::ProcessLauncher(std::filesystem::path opener)
    : ProcessLauncher(std::move(opener), kOpenerTimeout) {}

ProcessLauncher::ProcessLauncher(std::filesystem::path opener, std::chrono::milliseconds timeout)
    : opener_(std::move(opener)), timeout_(timeout) {}

ProcessLauncher::HelperCall ProcessLauncher::CallFor(const std::string& browserPath,
                                                     const std::string& url) {
    // Only the test below uses the trimmed text; the helper gets the address with its blanks.
    const QString address = FromCp932(url);
    // Some browsers trim blanks from their arguments before they look for options.
    if (address.trimmed().startsWith(u'-')) {
        return {{},
                LaunchResult{false, QCoreApplication::translate(
                                        "ProcessLauncher",
                                        "「-」で始まるURLはブラウザへの指示として読まれるため、"
                                        "開きません。\n%1")
                                        .arg(address)
                                        .toStdString()}};
    }
    const QString browser = Unquoted(browserPath);
    // A path such as /opt/b goes with the program mode word in front; a name ending in .desktop,
    // or no browser at all, goes without it. An empty browser still takes its place in the list,
    // so the address stays the second argument.
    if (!browser.isEmpty() && !browser.endsWith(QStringLiteral(".desktop"))) {
        return {{QString::fromLatin1(opener::kProgramMode), browser, address}, std::nullopt};
    }
    return {{browser, address}, std::nullopt};
}

// Blocks the calling thread until the helper ends or is killed at the time-out.
LaunchResult ProcessLauncher::Open(const std::string& browserPath, const std::string& url) {
    const HelperCall call = CallFor(browserPath, url);
    if (call.refused) {
        return *call.refused;
    }
    return ResultOfRun(RunOpener(opener_, call.arguments, timeout_), opener_, timeout_);
}

// On a refusal `done` is called before this returns and no process is started; otherwise it is
// called with the outcome of the helper's run.
void ProcessLauncher::OpenLater(const std::string& browserPath, const std::string& url,
                                Outcome done) {
    HelperCall call = CallFor(browserPath, url);
    if (call.refused) {
        done(*call.refused);
        return;
    }
    // The callback carries its own copies of the path and the time-out, so it does not need this
    // launcher to be alive when the run ends.
    StartOpener(opener_, call.arguments, timeout_,
                [done = std::move(done), opener = opener_, timeout = timeout_](const OpenerRun& run) {
                    done(ResultOfRun(run, opener, timeout));
                });
}

} // namespace pagebell
