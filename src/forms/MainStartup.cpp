// Starting the program at login: the shortcut in the Startup folder and its menu items.
#include "forms/Main.h"

#include "controls/SCMake.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/PathText.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include <system_error>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShortcutName = "Pagebell";

QString RegistCaption() {
    return QCoreApplication::translate("MainStartup", "スタートアップの登録");
}
QString DeleteCaption() {
    return QCoreApplication::translate("MainStartup", "スタートアップの削除");
}

QString FileProblem(const fs::path& file, const std::string& reason) {
    return QCoreApplication::translate("MainStartup", "ファイル「%1」: %2")
        .arg(QString::fromStdString(Utf8FromPath(file)), QString::fromStdString(reason));
}

} // namespace

TSCMake& TfrmMain::ShortcutMaker() {
    if (!SCMake1) {
        SCMake1 = new TSCMake(this);
        SCMake1->SCName = kShortcutName;
    }
    return *SCMake1;
}

fs::path TfrmMain::StartupShortcutPath() {
    return app_.services.paths.StartupFolder() / (kShortcutName + ShortcutMaker().Extension());
}

bool TfrmMain::RegistStartup() {
    const fs::path folder = app_.services.paths.StartupFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        const QString problem = tr("スタートアップのフォルダ「%1」を作れません: %2")
                                    .arg(QString::fromStdString(Utf8FromPath(folder)),
                                         QString::fromStdString(error.message()));
        app_.services.dialogs.ShowError(
            tr("スタートアップに登録できませんでした。\n\n%1").arg(problem), RegistCaption());
        return false;
    }
    TSCMake& link = ShortcutMaker();
    link.SCDir = Utf8FromPath(folder);
    link.LinkPath = Utf8FromPath(app_.services.paths.ExecutablePath());
    link.IconPath = link.ProgramIcon(link.LinkPath);
    if (link.CreateLink() != 0) {
        app_.services.dialogs.ShowError(tr("スタートアップに登録できませんでした。\n\n%1")
                                            .arg(QString::fromStdString(link.LastError())),
                                        RegistCaption());
        return false;
    }
    return true;
}

// A shortcut that starts another program which is still there, such as another copy of this
// one, is the user's choice; one that starts this copy, a program that is gone or nothing
// readable is made to start this copy.
bool TfrmMain::RegistStartupOnFirstRun() {
    if (StartupStartsAnotherProgram()) {
        return true;
    }
    return RegistStartup();
}

// A program named without a folder is looked up as the session would start it, on the PATH.
bool TfrmMain::StartupStartsAnotherProgram() {
    TSCMake read;
    if (read.AnalizeLink(Utf8FromPath(StartupShortcutPath())) != 0 || read.LinkPath.empty()) {
        return false;
    }
    const QString named = QString::fromStdString(read.LinkPath);
    const QString program =
        QFileInfo(named).isAbsolute() ? named : QStandardPaths::findExecutable(named);
    const QFileInfo found(program);
    if (program.isEmpty() || !found.isFile() || !found.isExecutable()) {
        return false;
    }
    const fs::path self = app_.services.paths.ExecutablePath();
    std::error_code error;
    const fs::path target = PathFromUtf8(program.toStdString());
    const bool same = target == self || fs::equivalent(target, self, error);
    return !same;
}

// Only the shortcut file itself is removed: a folder of that name is left alone.
bool TfrmMain::DeleteStartup() {
    const fs::path file = StartupShortcutPath();
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    std::string reason;
    if (!fs::exists(status)) {
        const bool missing = !error || error == std::errc::no_such_file_or_directory;
        reason = missing ? tr("見つかりません。すでに削除されています。").toStdString()
                         : error.message();
    } else if (fs::is_directory(status)) {
        reason = std::make_error_code(std::errc::is_a_directory).message();
    } else if (!fs::remove(file, error)) {
        reason = error.message();
    }
    if (reason.empty()) {
        return true;
    }
    app_.services.dialogs.ShowError(
        tr("スタートアップから削除できませんでした。\n\n%1").arg(FileProblem(file, reason)),
        DeleteCaption());
    return false;
}

void TfrmMain::UpdateStartupMenu() {
    std::error_code ignored;
    const bool shortcutExists = fs::exists(fs::symlink_status(StartupShortcutPath(), ignored));
    startupShortcutSeen_ = shortcutExists;
    SetStartupItems();
    if (OnStartupMenuUpdate) {
        OnStartupMenuUpdate(shortcutExists);
    }
}

// The menu looks at the Startup folder each time it opens, so that a shortcut removed by hand
// is offered for creating again, not for a deletion that would fail. Until it first opens its
// items follow the last look, also when the menu is made after it.
void TfrmMain::ShowStartupItems() {
    connect(S1, &QMenu::aboutToShow, this, [this] { UpdateStartupMenu(); });
    SetStartupItems();
}

void TfrmMain::SetStartupItems() {
    if (built_ && startupShortcutSeen_) {
        mmRegist->setVisible(!*startupShortcutSeen_);
        mmSDel->setVisible(*startupShortcutSeen_);
    }
}

void TfrmMain::mmRegistClick() {
    if (RegistStartup()) {
        app_.services.dialogs.MessageBox(tr("スタートアップに登録しました。"), RegistCaption(),
                                         MessageIcon::Information, MessageButtons::Ok);
    }
    UpdateStartupMenu();
}

void TfrmMain::mmSDelClick() {
    if (DeleteStartup()) {
        app_.services.dialogs.MessageBox(tr("スタートアップから削除しました。"), DeleteCaption(),
                                         MessageIcon::Information, MessageButtons::Ok);
    }
    UpdateStartupMenu();
}

} // namespace pagebell
