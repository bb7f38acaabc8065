#include "shell/DataFolderNotice.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/FileIo.h"
#include "store/PathText.h"

#include <QCoreApplication>

#include <exception>

namespace pagebell {
namespace {

// Names the program folder the user was last told about.
constexpr const char* kToldFileName = ".program-folder-told";

} // namespace

void TellWhereDataIsKept(const Paths& paths, Dialogs& dialogs) {
    const std::filesystem::path programFolder = paths.ProgramFolderOpenToOthers();
    if (programFolder.empty()) {
        return;
    }
    const std::filesystem::path told = paths.DataFolder() / kToldFileName;
    const std::string name = Utf8FromPath(programFolder);
    try {
        if (ReadRegularFileStart(told, name.size() + 1) == name) {
            return;
        }
    } catch (const std::exception&) {
        // not told yet
    }
    dialogs.Notify(
        NoticeKind::DataFolderChosen,
        QCoreApplication::translate(
            "DataFolderNotice",
            "Pagebellのフォルダ「%1」には、ほかのユーザーも書き込めます。\n"
            "ほかのユーザーに予定を変えられないよう、データはあなた専用のフォルダ「%2」に"
            "保存します。")
            .arg(QString::fromStdString(name),
                 QString::fromStdString(Utf8FromPath(paths.DataFolder()))),
        QStringLiteral("Pagebell"));
    try {
        WriteFileAtomically(told, name);
    } catch (const std::exception&) {
        // told again at the next start
    }
}

} // namespace pagebell
