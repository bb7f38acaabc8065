// The favourites command: the Internet shortcuts of the Favorites folder and the web
// browsers' bookmarks offered in the install dialog.
#include "forms/BookmarkLines.h"
#include "forms/Install.h"
#include "forms/Main.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/FavoritesHarvest.h"
#include "store/FileIo.h"
#include "store/InstallFile.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <QCoreApplication>
#include <QStringList>

namespace pagebell {
namespace {

constexpr int kNamesListed = 10;

QString FavoritesCaption() {
    return QCoreApplication::translate("MainFavorites", "お気に入りの追加");
}

QString Listed(const std::vector<std::string>& items) {
    QStringList lines;
    for (std::size_t i = 0; i < items.size() && i < kNamesListed; ++i) {
        lines << QCoreApplication::translate("MainFavorites", "・%1")
                     .arg(QString::fromStdString(items[i]).replace('\n', ' '));
    }
    if (items.size() > kNamesListed) {
        lines << QCoreApplication::translate("MainFavorites", "ほか %1 件")
                     .arg(items.size() - kNamesListed);
    }
    return lines.join('\n');
}

// What the harvest could not take as it was, for the user to know before choosing.
QString HarvestNotice(const FavoritesHarvest& harvest) {
    QStringList parts;
    if (!harvest.renamed.empty()) {
        parts << QCoreApplication::translate(
                     "MainFavorites",
                     "次のお気に入りは名前に使えない文字を「%1」に置き換えました。\n%2")
                     .arg(QString(QChar(kKeyReplacement)), Listed(harvest.renamed));
    }
    if (!harvest.problems.empty()) {
        parts << QCoreApplication::translate(
                     "MainFavorites",
                     "次のフォルダやファイル、ブラウザのプロファイルは読み込めません"
                     "でした。ほかのお気に入りは一覧にあります。\n%1")
                     .arg(Listed(harvest.problems));
    }
    return parts.join(QStringLiteral("\n\n"));
}

// Where each offered line came from, as the install dialog shows it beside the line.
QStringList OriginTexts(const std::vector<HarvestOrigin>& origins) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(origins.size()));
    for (const HarvestOrigin& origin : origins) {
        const QString where = QString::fromStdString(origin.where);
        if (origin.kind == HarvestOrigin::Kind::kFavoritesFolder) {
            texts << (where.isEmpty()
                          ? QCoreApplication::translate("MainFavorites", "お気に入りフォルダ")
                          : QCoreApplication::translate("MainFavorites", "お気に入りフォルダ（%1）")
                                .arg(where));
        } else {
            texts << (where.isEmpty()
                          ? QCoreApplication::translate("MainFavorites", "ブラウザのブックマーク")
                          : where);
        }
    }
    return texts;
}

} // namespace

void TfrmMain::ybOkiniBtnClick() {
    EnsureBuilt();
    TfrmInstall* install = app_.frmInstall;
    if (!install) {
        return;
    }
    if (install->isVisible()) { // already offering the favourites
        install->raise();
        install->activateWindow();
        return;
    }
    if (FChanged && AsksToConfirmChanges()) {
        ybKakuBtnClick();
        if (!FConfirmed) {
            return;
        }
    }
    TUrlList candidates(app_.services.clock);
    try {
        candidates.LoadUrlFile(HarvestFavorites());
    } catch (const StoreError& error) {
        app_.services.dialogs.ShowError(QString::fromStdString(error.what()), FavoritesCaption());
        return;
    }
    if (const QString notice = HarvestNotice(lastHarvest_); !notice.isEmpty()) {
        app_.services.dialogs.MessageBox(notice, FavoritesCaption(), MessageIcon::Information,
                                         MessageButtons::Ok);
    }
    // The candidates are the install file's lines in their order, so the origins go by position.
    install->ShowInstall(candidates, OriginTexts(lastHarvest_.origins));
}

std::filesystem::path TfrmMain::HarvestFavorites() {
    lastHarvest_ = HarvestFavoriteShortcuts(app_.services.paths.FavoritesFolder());
    AddBookmarkLines(lastHarvest_, app_.services.bookmarks.Collect());
    const std::filesystem::path path = app_.services.paths.DataFolder() / kFavoritesInstallFileName;
    WriteFileAtomically(path, JoinInstallLines(lastHarvest_.lines));
    return path;
}

} // namespace pagebell
