#include "platform/linux/ProcessLauncher.h"

#include "platform/TextCodec.h"

#include <QProcess>

namespace pagebell {

LaunchCommand MakeLaunchCommand(const std::string& browserPath, const std::string& url) {
    QString program = QString::fromStdString(browserPath).trimmed();
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"')) {
        program = program.mid(1, program.size() - 2);
    }
    const QString address = FromCp932(url);
    if (program.isEmpty() || address.startsWith(u'-')) {
        return {};
    }
    LaunchCommand command{program, {}};
    if (!address.isEmpty()) {
        command.arguments << address;
    }
    return command;
}

void ProcessLauncher::Open(const std::string& browserPath, const std::string& url) {
    const LaunchCommand command = MakeLaunchCommand(browserPath, url);
    if (!command.program.isEmpty()) {
        QProcess::startDetached(command.program, command.arguments);
    }
}

} // namespace pagebell
