#include "platform/linux/ProcessLauncher.h"

#include "platform/TextCodec.h"
#include "platform/linux/OpenerProcess.h"
#include "platform/linux/opener/OpenerProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <chrono>

namespace pagebell {
namespace {

QString NoBrowser() {
    return QCoreApplication::translate("ProcessLauncher", "既定のブラウザが見つかりません。");
}

// The helper's own start and GIO's loading take a moment beyond what it waits for an answer.
constexpr std::chrono::milliseconds kOpenerTimeout{opener::kActivationTimeoutMs + 5000};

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

// QProcess reports a program that cannot be executed; what the program prints is not the
// program's business and stays out of its log.
LaunchResult StartProgram(const QString& program, const QString& address) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(address.isEmpty() ? QStringList() : QStringList{address});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached()) {
        return {true, {}};
    }
    return NotStarted(program);
}

} // namespace

ProcessLauncher::ProcessLauncher() : ProcessLauncher(InstalledOpener()) {}

ProcessLauncher::ProcessLauncher(std::filesystem::path opener) : opener_(std::move(opener)) {}

LaunchResult ProcessLauncher::Open(const std::string& browserPath, const std::string& url) {
    const QString address = FromCp932(url);
    // Some browsers trim blanks from their arguments before they look for options.
    if (address.trimmed().startsWith(u'-')) {
        return {false, QCoreApplication::translate(
                           "ProcessLauncher",
                           "「-」で始まるURLはブラウザへの指示として読まれるため、開きません。\n%1")
                           .arg(address)
                           .toStdString()};
    }
    const QString browser = Unquoted(browserPath);
    if (!browser.isEmpty() && !browser.endsWith(QStringLiteral(".desktop"))) {
        return StartProgram(browser, address);
    }
    return OpenWithHelper(browser, address);
}

LaunchResult ProcessLauncher::OpenWithHelper(const QString& entry, const QString& address) const {
    const OpenerRun run = RunOpener(opener_, {entry, address}, kOpenerTimeout);
    const QString helper = QFile::decodeName(opener_.c_str());
    switch (run.end) {
    case OpenerRun::End::kNotStarted:
        return NotStarted(QCoreApplication::translate("ProcessLauncher", "%1 を実行できません: %2")
                              .arg(helper, run.problem));
    case OpenerRun::End::kTimedOut:
        return NotStarted(
            QCoreApplication::translate("ProcessLauncher", "%1秒待っても起動が終わりませんでした。")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(kOpenerTimeout).count()));
    case OpenerRun::End::kCrashed:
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
        return NotStarted(QString::fromUtf8(run.report).trimmed());
    default:
        return NotStarted(
            QCoreApplication::translate("ProcessLauncher", "%1 が終了コード %2 で終わりました。")
                .arg(helper, QString::number(run.exitCode)));
    }
}

} // namespace pagebell
