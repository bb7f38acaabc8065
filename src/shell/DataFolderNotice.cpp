/*
 * Tells the user, through Dialogs, where the data is kept or why its folder cannot be written.
 * TellWhereDataIsKept runs two independent checks; each gets a program folder's path, from Paths
 * or from a record in the data folder, and hands it to TellOnce, which compares it with a marker
 * file and shows the notice only when they differ. TellDataFolderUnusable keeps no marker, so it
 * notifies at each call.
 */
#include "shell/DataFolderNotice.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ProgramFolderCopy.h"
#include "store/FileIo.h"
#include "store/PathText.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace pagebell {
namespace {

// Each names the program folder the user was last told about.
constexpr const char* kToldFileName = ".program-folder-told";
// Apart from the file above, so that neither notice overwrites the record of the other.
constexpr const char* kCopyToldFileName = ".program-folder-copy-told";
// Longer than any folder's name the program would write.
constexpr std::size_t kNameLimit = 64 * 1024;

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(Utf8FromPath(path));
}

// A failed read gives nullopt rather than an empty string, so callers can take it as no record at
// all.
std::optional<std::string> ReadName(const std::filesystem::path& file) {
    try {
        return ReadRegularFileStart(file, kNameLimit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Tells `text` unless `told` names `name` already, and writes it down for the next start.
void TellOnce(const std::filesystem::path& told, const std::string& name, const QString& text,
              Dialogs& dialogs) {
    // nullopt equals no string, so a marker that could not be read leads to the notice. Only the
    // last folder is kept: after /a, a move to /b is told and replaces it, and a return to /a is
    // told again.
    if (ReadName(told) == name) {
        return;
    }
    // Shown before it is written down: a run that ends in between repeats the notice instead of
    // losing it.
    dialogs.Notify(NoticeKind::DataFolderChosen, text, QStringLiteral("Pagebell"));
    try {
        WriteFileAtomically(told, name);
    } catch (const std::exception&) {
        // told again at the next start
    }
}

void TellProgramFolderOpenToOthers(const Paths& paths, Dialogs& dialogs) {
    const std::filesystem::path programFolder = paths.ProgramFolderOpenToOthers();
    if (programFolder.empty()) {
        return;
    }
    TellOnce(paths.DataFolder() / kToldFileName, Utf8FromPath(programFolder),
             QCoreApplication::translate(
                 "DataFolderNotice",
                 "Pagebellのフォルダ「%1」には、ほかのユーザーも書き込めます。\n"
                 "ほかのユーザーに予定を変えられないよう、データはあなた専用のフォルダ「%2」に"
                 "保存します。")
                 .arg(Text(programFolder), Text(paths.DataFolder())),
             dialogs);
}

void TellEntriesCopied(const Paths& paths, Dialogs& dialogs) {
    std::filesystem::path folder;
    try {
        folder = paths.DataFolder();
    } catch (const std::exception&) {
        return; // the start has told of that already
    }
    const std::optional<std::string> programFolder = ReadName(folder / kCopiedFromFileName);
    if (!programFolder || programFolder->empty()) {
        return;
    }
    // The two-argument arg() fills %1 and both %2 in one pass, so a folder name that itself holds
    // %2 stays as it is.
    TellOnce(folder / kCopyToldFileName, *programFolder,
             QCoreApplication::translate(
                 "DataFolderNotice",
                 "Pagebellのフォルダ「%1」には書き込めないため、そこにあった予定を"
                 "あなた専用のフォルダ「%2」にコピーしました。\n"
                 "これからは予定を「%2」に保存します。")
                 .arg(QString::fromStdString(*programFolder), Text(folder)),
             dialogs);
}

// The causes a user can act on in the program's language, the rest as the system words them.
QString Describe(OsError reason) {
    // The first three texts are looked up in the FileIo context, so their translations must stand
    // there.
    switch (KindOf(reason)) {
    case OsErrorKind::kReadOnly:
        return QCoreApplication::translate("FileIo", "読み取り専用の場所です");
    case OsErrorKind::kDenied:
        return QCoreApplication::translate("FileIo", "アクセスが許可されていません");
    case OsErrorKind::kNoSpace:
        return QCoreApplication::translate("FileIo", "ディスクの空き容量が足りません");
    case OsErrorKind::kMissing:
        return QCoreApplication::translate("DataFolderNotice",
                                           "フォルダがなく、作ることもできません");
    case OsErrorKind::kNotFolder:
        return QCoreApplication::translate("DataFolderNotice",
                                           "フォルダがあるはずの場所にファイルがあります");
    default:
        return QString::fromStdString(SystemWording(reason));
    }
}

} // namespace

void TellWhereDataIsKept(const Paths& paths, Dialogs& dialogs) {
    TellProgramFolderOpenToOthers(paths, dialogs);
    TellEntriesCopied(paths, dialogs);
}

void TellDataFolderUnusable(const std::filesystem::path& folder, OsError reason, Dialogs& dialogs) {
    const QString text =
        QCoreApplication::translate(
            "DataFolderNotice", "Pagebellのデータのフォルダ「%1」に書き込めません: %2\n"
                                "予定は読み込んで動かしますが、変更は保存できないことがあります。")
            .arg(Text(folder), Describe(reason));
    // Passed as an argument, not as the format: a folder's name may contain a percent sign.
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    dialogs.Notify(NoticeKind::DataFolderChosen, text, QStringLiteral("Pagebell"));
}

} // namespace pagebell
