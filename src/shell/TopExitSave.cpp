// The last save, as the program ends. It is the one save whose failure nobody would see in a
// box that does not wait: the program is gone a moment later. So it is told in a box that
// waits when the user quits; at the end of a session, which waits for nobody, on standard
// error and again by the next start.
#include "shell/Top.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/PathText.h"

#include <QDateTime>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace pagebell {
namespace {

// Left in the data folder by an end whose save failed. It holds nothing: on a full disk an
// empty file can still be made where a line of text could not be written.
constexpr const char* kUnsavedEndMark = ".pagebell-unsaved-end";

} // namespace

std::filesystem::path TfrmTop::UnsavedEndMarkPath() const {
    return app_.services.paths.DataFolder() / kUnsavedEndMark;
}

// What the next start will read: url.dat as it was last saved, or nothing at all.
QString TfrmTop::KeptFileText() const {
    std::filesystem::path path;
    try {
        path = UrlFilePath();
    } catch (const std::exception&) {
        return {};
    }
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return tr("保存されているデータはありません。");
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    return tr("残っているのは「%1」に %2 に保存した内容です。")
        .arg(QString::fromStdString(Utf8FromPath(path)),
             QDateTime::fromSecsSinceEpoch(seconds.count())
                 .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
}

void TfrmTop::SaveAtExit() {
    if (exitSaved_) {
        return;
    }
    exitSaved_ = true;
    if (!MaySaveUrlFile || !UrlList) {
        return; // the user was told at start why nothing is written
    }
    QString problem;
    try {
        WriteEntries();
        return;
    } catch (const std::exception& error) {
        problem = QString::fromStdString(error.what());
    }
    const QString text =
        tr("終了する前にデータを保存できませんでした。\n%1\n\nこの間の変更は保存されていません。%2")
            .arg(problem, KeptFileText());
    if (endReason_ == EndReason::User) {
        app_.services.dialogs.MessageBox(text, QStringLiteral("Pagebell"), MessageIcon::Error,
                                         MessageButtons::Ok);
        return;
    }
    std::fprintf(stderr, "Pagebell: %s\n", text.toLocal8Bit().constData());
    try {
        std::ofstream mark(UnsavedEndMarkPath());
    } catch (const std::exception&) {
        // said on standard error already
    }
}

// Told once, by the start after an end whose save failed.
void TfrmTop::TellUnsavedEnd() {
    std::filesystem::path mark;
    try {
        mark = UnsavedEndMarkPath();
    } catch (const std::exception&) {
        return; // the data folder's problem is told where url.dat is read
    }
    std::error_code error;
    if (!std::filesystem::exists(mark, error)) {
        return;
    }
    std::filesystem::remove(mark, error);
    app_.services.dialogs.Notify(
        NoticeKind::SaveFailed,
        tr("前回の終了時に、データを保存できませんでした。最後の変更は失われています。\n%1")
            .arg(KeptFileText()),
        QStringLiteral("Pagebell"));
}

} // namespace pagebell
