#include "platform/linux/ProcessLauncher.h"

#include "platform/TextCodec.h"

#include <QDesktopServices>
#include <QProcess>

#include "platform/linux/GioLibrary.h"

#include <optional>

namespace pagebell {
namespace {

const QString kNoBrowser = QStringLiteral("既定のブラウザが見つかりません。");

QString Unquoted(const std::string& browserPath) {
    QString path = QString::fromStdString(browserPath).trimmed();
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) {
        path = path.mid(1, path.size() - 2);
    }
    return path;
}

LaunchResult NotStarted(const QString& detail) {
    return {false, QStringLiteral("ブラウザを起動できません。\n") + detail};
}

// Empty when the entry cannot be loaded (gone, or its program is no longer installed).
std::optional<LaunchResult> LaunchDesktopEntry(const QString& entry, const QString& address) {
    const GioLibrary* gio = GioLibrary::Get();
    GDesktopAppInfo* handler =
        gio ? gio->desktopAppInfoNewFromFilename(entry.toLocal8Bit().data()) : nullptr;
    if (!handler) {
        return std::nullopt;
    }
    const QByteArray uri = address.toUtf8();
    GList uris{const_cast<char*>(uri.data()), nullptr, nullptr};
    GError* error = nullptr;
    const bool started =
        gio->appInfoLaunchUris(reinterpret_cast<GAppInfo*>(handler),
                               address.isEmpty() ? nullptr : &uris, nullptr, &error) != FALSE;
    gio->objectUnref(handler);
    if (started) {
        return LaunchResult{true, {}};
    }
    const QString detail = QString::fromUtf8(error ? error->message : "");
    g_clear_error(&error);
    return NotStarted(detail);
}

LaunchResult StartProgram(const QString& program, const QString& address) {
    const QStringList arguments = address.isEmpty() ? QStringList() : QStringList{address};
    if (QProcess::startDetached(program, arguments)) {
        return {true, {}};
    }
    return NotStarted(program);
}

} // namespace

ProcessLauncher::ProcessLauncher() : ProcessLauncher(&QDesktopServices::openUrl) {}

ProcessLauncher::ProcessLauncher(DesktopOpener desktopOpener)
    : desktopOpener_(std::move(desktopOpener)) {}

LaunchResult ProcessLauncher::Open(const std::string& browserPath, const std::string& url) {
    const QString address = FromCp932(url);
    // Some browsers trim blanks from their arguments before they look for options.
    if (address.trimmed().startsWith(u'-')) {
        return {false, QStringLiteral("「-」で始まるURLはブラウザへの指示として読まれるため、"
                                      "開きません。\n") +
                           address};
    }
    const QString browser = Unquoted(browserPath);
    if (browser.isEmpty()) {
        return OpenWithDesktop(address);
    }
    if (browser.endsWith(QStringLiteral(".desktop"))) {
        if (auto launched = LaunchDesktopEntry(browser, address)) {
            return *launched;
        }
        return OpenWithDesktop(address);
    }
    return StartProgram(browser, address);
}

LaunchResult ProcessLauncher::OpenWithDesktop(const QString& address) const {
    const QUrl url(address, QUrl::TolerantMode);
    if (!address.isEmpty() && url.isValid() && !url.scheme().isEmpty() && desktopOpener_ &&
        desktopOpener_(url)) {
        return {true, {}};
    }
    return {false, kNoBrowser};
}

} // namespace pagebell
