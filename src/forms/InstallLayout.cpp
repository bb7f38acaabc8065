// The install dialog's controls: where they stand, how they look and what they say.
#include "controls/GlimButton.h"
#include "controls/GlimButtonLook.h"
#include "forms/FormStyle.h"
#include "forms/Install.h"
#include "forms/MainKeyList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pagebell {
namespace {

constexpr QSize kClientSize{626, 443};
const QColor kPaleBlue{199, 230, 241};

QFont UrlLabelFont() {
    QFont font = Gothic(15, true);
    font.setItalic(true);
    return font;
}

QLabel* AddUrlLabel(QWidget* parent, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setFont(UrlLabelFont());
    SetTextColor(*label, Qt::yellow);
    label->move(at);
    label->adjustSize();
    return label;
}

TGlimButton* AddButton(QWidget* parent, QPoint at, const QString& caption) {
    auto* button = new TGlimButton(parent);
    ApplyStandardLook(*button, colors::kLilac);
    button->setGeometry(QRect(at, kWideGlimButtonSize));
    button->SetCaption(caption);
    return button;
}

} // namespace

void TfrmInstall::BuildLayout() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Pagebellデータのインストール"));
    setFixedSize(kClientSize);
    setFont(PGothic(12));
    SetGround(*this, colors::kLilac);

    Label1 = new QLabel(QStringLiteral("URLリスト"), this);
    Label1->move(8, 24);
    Label1->adjustSize();
    Label2 = AddUrlLabel(this, QStringLiteral("URL"), {288, 24});
    lbSetsumei = AddUrlLabel(this, QStringLiteral("説明："), {288, 72});

    edUrl = new QLineEdit(this);
    edUrl->setGeometry(285, 40, 321, 20);
    edUrl->setReadOnly(true);
    SetGround(*edUrl, kPaleBlue);

    clbUrlList = new TKeyListBox(this);
    clbUrlList->setGeometry(8, 40, 257, 385);
    clbUrlList->SetCheckable(true);
    SetGround(*clbUrlList, kPaleBlue);

    mmSetsumei = new QPlainTextEdit(this);
    mmSetsumei->setGeometry(288, 96, 313, 113);
    mmSetsumei->setReadOnly(true);
    SetGround(*mmSetsumei, kPaleBlue);

    ybInstall = AddButton(this, {424, 400}, QStringLiteral("データの追加"));
    ybClose = AddButton(this, {528, 400}, QStringLiteral("閉じる"));

    setTabOrder(edUrl, clbUrlList);
    setTabOrder(clbUrlList, mmSetsumei);
    setTabOrder(mmSetsumei, ybInstall);
    setTabOrder(ybInstall, ybClose);
}

} // namespace pagebell
