// The popup's window, list, bottom panel, button and menu: sizes, colours and texts.
#include "controls/GlimButton.h"
#include "controls/GlimButtonLook.h"
#include "forms/FormStyle.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "forms/TabOrder.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace pagebell {
namespace {

constexpr QSize kClientSize{255, 345};
constexpr int kBottomPanelHeight = 40;
constexpr QPoint kCloseButtonAt{168, 7};
constexpr int kFontPixels = 12;

} // namespace

void TfrmPopup::BuildLayout() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("URLリスト"));
    setFixedSize(kClientSize);
    setFont(PGothic(kFontPixels));
    SetGround(*this, colors::kButtonFace);

    Panel1 = new QWidget(this);
    // A row is a whole line of the font high, descenders and all.
    lbUrlList = new TPopupListBox(fontMetrics().height(), Panel1);
    lbUrlList->setAccessibleName(windowTitle());
    SetGround(*lbUrlList, colors::kPaleYellow);
    lbUrlList->viewport()->setCursor(Qt::PointingHandCursor);

    Panel2 = new QWidget(this);
    SetGround(*Panel2, colors::kTeal);
    ybClose = new TGlimButton(Panel2);
    ybClose->setGeometry(QRect(kCloseButtonAt, kGlimButtonSize));
    ybClose->SetCaption(tr("閉じる"));
    ApplyStandardLook(*ybClose, colors::kTeal);
    FitCaption(*ybClose);
    ChainTabOrder({lbUrlList, FocusTarget(ybClose)});

    PopupMenu1 = new QMenu(this);
    mmExecute = PopupMenu1->addAction(tr("実行(&E)"));
    mmDel = PopupMenu1->addAction(tr("削除(&D)"));
    mmInfo = PopupMenu1->addAction(tr("情報(&I)"));
    lbUrlList->setContextMenuPolicy(Qt::CustomContextMenu);

    AlignPanels();
}

// The bottom panel keeps its height at the foot of the window and the list's panel takes
// whatever is left above it, however short the window is while it grows.
void TfrmPopup::AlignPanels() {
    const int bottomTop = height() - kBottomPanelHeight;
    Panel2->setGeometry(0, bottomTop, width(), kBottomPanelHeight);
    Panel1->setGeometry(0, 0, width(), std::max(0, bottomTop));
    lbUrlList->setGeometry(Panel1->rect());
}

} // namespace pagebell
