// The tray menu's items and texts.
#include "shell/Top.h"

#include <QAction>
#include <QMenu>

namespace pagebell {

// Creates the tray menu with its startup submenu and routes each item's click to a handler on this
// object. UpdateUrlViewItem, UpdateEventInfoItem and the callback set in FollowStartupShortcut use
// the item pointers unchecked, so this must run before them. Every item starts visible; those
// methods hide what does not apply.
void TfrmTop::BuildMenu() {
    PopupMenu1 = new QMenu(this);
    // QMenu shows no action tooltips by default; without this the ones set below would never
    // appear.
    PopupMenu1->setToolTipsVisible(true);
    mmUrlView = PopupMenu1->addAction(tr("URLリストの表示(&V)"));
    mmWeb = PopupMenu1->addAction(tr("イベント情報(&I)"));
    mmWeb->setStatusTip(tr("URL情報リストが取得できるWebページを開きます。"));
    mmWeb->setToolTip(mmWeb->statusTip());
    S1 = PopupMenu1->addMenu(tr("ｽﾀｰﾄｱｯﾌﾟ(&S)"));
    mmRegist = S1->addAction(tr("作成(&R)"));
    mmSDel = S1->addAction(tr("削除(&D)"));
    mmOkini = PopupMenu1->addAction(tr("お気に入りの追加(&F)"));
    mmOkini->setStatusTip(tr("お気に入りに登録されているデータを追加します。"));
    mmOkini->setToolTip(mmOkini->statusTip());
    mnuUrl = PopupMenu1->addAction(tr("URLの追加(&U)"));
    mnuEnd = PopupMenu1->addAction(tr("終了(&E)"));

    // With `this` as context, the connection ends when this object is destroyed, so the lambda
    // cannot outlive it.
    connect(mmUrlView, &QAction::triggered, this, [this] { mmUrlViewClick(); });
    connect(mmWeb, &QAction::triggered, this, [this] { mmWebClick(); });
    connect(mmRegist, &QAction::triggered, this, [this] { mmRegistClick(); });
    connect(mmSDel, &QAction::triggered, this, [this] { mmSDelClick(); });
    connect(mmOkini, &QAction::triggered, this, [this] { mmOkiniClick(); });
    connect(mnuUrl, &QAction::triggered, this, [this] { mnuUrlClick(); });
    connect(mnuEnd, &QAction::triggered, this, [this] { mnuEndClick(); });
}

} // namespace pagebell
