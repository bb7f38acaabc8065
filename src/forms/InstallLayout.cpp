// The install dialog's controls: where they stand, how they look and what they say.
#include "controls/GlimButton.h"
#include "controls/GlimButtonLook.h"
#include "forms/FormStyle.h"
#include "forms/Install.h"
#include "forms/MainKeyList.h"
#include "forms/TabOrder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <utility>

namespace pagebell {
namespace {

constexpr QSize kClientSize{626, 443};
const QColor kPaleBlue{199, 230, 241};
const QColor kPresentText{96, 96, 96};
// Room above and below a row's text or check box.
constexpr int kRowPadding = 2;

// The rows of the candidates: a line of the font high (descenders and the check box whole),
// each with its check box, and greyed out where the program's list holds the key name already;
// such a row cannot be ticked.
class CandidateRows final : public QStyledItemDelegate {
public:
    CandidateRows(TKeyListBox& box, std::function<bool(int)> present)
        : QStyledItemDelegate(&box), box_(box), present_(std::move(present)) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const int text = QFontMetrics(option.font).lineSpacing();
        const int box = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
        return {box_.ScrollExtent(), std::max(text, box) + 2 * kRowPadding};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (present_(index.row())) {
            option->state &= ~QStyle::State_Enabled;
            // Grey, yet dark enough on the pale ground to be read.
            option->palette.setColor(QPalette::Disabled, QPalette::Text, kPresentText);
        }
    }
    // The space bar on such a row does nothing at all: no tick, and no move to another row.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!present_(index.row())) {
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Select;
    }

private:
    TKeyListBox& box_;
    std::function<bool(int)> present_;
};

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
    FitCaption(*button);
    return button;
}

} // namespace

void TfrmInstall::BuildLayout() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Pagebellデータのインストール"));
    setFixedSize(kClientSize);
    setFont(PGothic(12));
    SetGround(*this, colors::kLilac);

    Label1 = new QLabel(tr("URLリスト"), this);
    Label1->move(8, 24);
    Label1->adjustSize();
    Label2 = AddUrlLabel(this, QStringLiteral("URL"), {288, 24});
    lbSetsumei = AddUrlLabel(this, tr("説明："), {288, 144});

    edUrl = new QLineEdit(this);
    edUrl->setGeometry(285, 40, 321, 20);
    edUrl->setReadOnly(true);
    SetGround(*edUrl, kPaleBlue);

    lbOrigin = AddUrlLabel(this, tr("取得元："), {288, 72});
    edOrigin = new QLineEdit(this);
    edOrigin->setGeometry(285, 88, 321, 20);
    edOrigin->setReadOnly(true);
    SetGround(*edOrigin, kPaleBlue);
    lbOrigin->setBuddy(edOrigin);

    lbPresent = new QLabel(tr("この名前はすでにリストにあるため、追加できません。"), this);
    lbPresent->setGeometry(288, 116, 313, 20);
    lbPresent->setWordWrap(true);

    clbUrlList = new TKeyListBox(this);
    clbUrlList->setAccessibleName(Label1->text());
    clbUrlList->setGeometry(8, 40, 257, 385);
    clbUrlList->SetCheckable(true);
    // A name too long for the box shows its start.
    clbUrlList->setTextElideMode(Qt::ElideRight);
    QAbstractItemDelegate* plainRows = clbUrlList->itemDelegate();
    clbUrlList->setItemDelegate(
        new CandidateRows(*clbUrlList, [this](int row) { return IsPresent(row); }));
    delete plainRows;
    SetGround(*clbUrlList, kPaleBlue);

    mmSetsumei = new QPlainTextEdit(this);
    mmSetsumei->setGeometry(288, 168, 313, 113);
    mmSetsumei->setReadOnly(true);
    SetGround(*mmSetsumei, kPaleBlue);

    ybInstall = AddButton(this, {424, 400}, tr("データの追加"));
    ybClose = AddButton(this, {528, 400}, tr("閉じる"));

    ChainTabOrder(
        {edUrl, clbUrlList, edOrigin, mmSetsumei, FocusTarget(ybInstall), FocusTarget(ybClose)});
}

} // namespace pagebell
