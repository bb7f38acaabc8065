// The editor window's controls: where they stand, how they look and what they say.
#include "forms/Main.h"

#include "controls/GlimButton.h"
#include "controls/GlimButtonLook.h"
#include "controls/UpDown.h"
#include "forms/EntryState.h"
#include "forms/FocusFramed.h"
#include "forms/FormStyle.h"
#include "forms/MainKeyList.h"
#include "forms/TabOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QtMath>

#include <algorithm>

namespace pagebell {
namespace {

constexpr QSize kClientSize{621, 435};
constexpr int kStatusBarHeight = 19;
constexpr int kItemHeight = 12;
constexpr int kWeekdayRowTop = 32;
constexpr int kWeekdayPitch = 42;

void SetHint(QWidget& widget, const QString& hint) {
    widget.setToolTip(hint);
    widget.setStatusTip(hint);
}

QWidget* AddPanel(QWidget* parent, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    panel->setGeometry(geometry);
    SetGround(*panel, colors::kTeal);
    return panel;
}

// A text longer than the Japanese (a translated unit after the last field) moves in from its
// panel's edge rather than being cut by it.
void KeepInsideItsPanel(QLabel& label) {
    const int room = label.parentWidget()->width();
    if (label.geometry().right() >= room && room > 0) {
        label.move(std::max(0, room - label.width()), label.y());
    }
}

QLabel* AddLabel(QWidget* parent, const QString& text, QPoint at, const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->move(at);
    SetTextColor(*label, color);
    label->adjustSize();
    KeepInsideItsPanel(*label);
    return label;
}

QLineEdit* AddEdit(QWidget* parent, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    SetGround(*edit, colors::kPaleYellow);
    return edit;
}

// Any year's four digits whole in the box's face, and the cursor's pixel after them. Qt's
// smallest line edit holds the face's widest character: what it adds to that is the frame and
// the margins that the box keeps round any text.
int WidthForAYear(const QLineEdit& box) {
    const QFontMetricsF metrics(box.font());
    qreal widestDigit = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(QLatin1Char(digit)));
    }
    const int aroundText = box.minimumSizeHint().width() - QFontMetrics(box.font()).maxWidth();
    return qCeil(4 * widestDigit) + 1 + aroundText;
}

// The year box widened for a face whose digits are wider than those the sizes were made for.
// Its arrows and unit move with it, and the rest of the row moves along only as far as the
// unit would otherwise crowd the box after it.
void FitYearBox(QLineEdit& box, QWidget& arrows, QLabel& unit) {
    constexpr int kGapAfterUnit = 4;
    const int wider = WidthForAYear(box) - box.width();
    if (wider <= 0) {
        return;
    }
    QList<QWidget*> rest;
    int restStart = box.parentWidget()->width();
    for (QWidget* field : box.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (field->x() > unit.x()) {
            rest << field;
            restStart = std::min(restStart, field->x());
        }
    }
    box.resize(box.width() + wider, box.height());
    for (QWidget* follower : {&arrows, static_cast<QWidget*>(&unit)}) {
        follower->move(follower->x() + wider, follower->y());
    }
    const int crowding = unit.geometry().right() + 1 + kGapAfterUnit - restStart;
    if (crowding <= 0) {
        return;
    }
    for (QWidget* field : rest) {
        field->move(field->x() + crowding, field->y());
        if (auto* label = qobject_cast<QLabel*>(field)) {
            KeepInsideItsPanel(*label);
        }
    }
}

TUpDown* AddUpDown(QWidget* parent, const QRect& geometry, QLineEdit* box, int min, int max) {
    auto* upDown = new TUpDown(parent);
    upDown->setGeometry(geometry);
    // The range is in place before the box is tied to the arrows, so the two are never joined with
    // default limits.
    upDown->SetRange(min, max);
    upDown->SetAssociate(box);
    return upDown;
}

QComboBox* AddDropDownList(QWidget* parent, const QRect& geometry, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setGeometry(geometry);
    SetGround(*combo, colors::kPaleYellow);
    // Copied after SetGround, so the colours set there are kept and only the button colour is
    // added, which some styles use to paint a box that cannot be edited.
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Button, colors::kPaleYellow);
    combo->setPalette(palette);
    // Qt selects the first item when items are added to an empty box. ClearEditor and LoadEntry
    // set the index themselves, to -1 where nothing is chosen.
    combo->addItems(items);
    for (int i = 0; i < items.size(); ++i) {
        combo->setItemData(i, QSize(0, kItemHeight), Qt::SizeHintRole);
    }
    return combo;
}

// Qt lets Tab stop only at the checked button of a group of radio buttons; here every kind of
// schedule stays reachable with Tab, and the arrow keys still move between the kinds.
class KindRadio final : public FocusFramedRadio {
public:
    using FocusFramedRadio::FocusFramedRadio;

protected:
    void focusInEvent(QFocusEvent* event) override {
        FocusFramedRadio::focusInEvent(event);
        for (QObject* sibling : parentWidget()->children()) {
            if (auto* radio = qobject_cast<QRadioButton*>(sibling)) {
                radio->setFocusPolicy(Qt::StrongFocus);
            }
        }
    }
};

// White on the panel's teal. A check box fills its ground with the button colour, so it
// draws none and lets the panel's show through.
QCheckBox* AddCheckBox(QWidget* parent, const QRect& geometry, const QString& text) {
    auto* box = new FocusFramedCheckBox(text, parent);
    box->setGeometry(geometry);
    QPalette palette = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::white);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
    }
    box->setPalette(palette);
    return box;
}

// The weekday boxes side by side in their row, each at least `kWeekdayBoxWidth` wide and
// kWeekdayPitch apart. A name wider than that (a translation) widens its box and moves the
// ones after it; while the row would still run past `right`, the names are drawn a pixel
// smaller.
void PlaceWeekdayBoxes(const std::array<QCheckBox*, 7>& boxes, int right) {
    constexpr int kWeekdayBoxWidth = 40;
    while (true) {
        std::array<QRect, 7> places;
        int x = 8;
        for (std::size_t day = 0; day < boxes.size(); ++day) {
            const int width = std::max(kWeekdayBoxWidth, boxes[day]->sizeHint().width());
            places[day] = QRect(x, kWeekdayRowTop, width, 17);
            x += std::max(kWeekdayPitch, width + 1);
        }
        QFont font = boxes[0]->font();
        if (places.back().right() < right || font.pixelSize() <= kSmallestCaptionPixelHeight) {
            for (std::size_t day = 0; day < boxes.size(); ++day) {
                boxes[day]->setGeometry(places[day]);
            }
            return;
        }
        font.setPixelSize(font.pixelSize() - 1);
        for (QCheckBox* box : boxes) {
            box->setFont(font);
        }
    }
}

// White while enabled; a disabled radio button keeps the greyed text of its style.
QRadioButton* AddRadio(QWidget* parent, const QRect& geometry, const QString& text,
                       const QString& hint) {
    auto* radio = new KindRadio(text, parent);
    radio->setGeometry(geometry);
    // The desktop's face for the caption may be wider than the one the sizes were made for.
    radio->resize(std::max(geometry.width(), radio->sizeHint().width()), geometry.height());
    QPalette palette = radio->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::white);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
    }
    radio->setPalette(palette);
    SetHint(*radio, hint);
    return radio;
}

TGlimButton* AddButton(QWidget* parent, QPoint at, const QString& caption, const QString& hint,
                       int captionPixelHeight = kCaptionPixelHeight) {
    auto* button = new TGlimButton(parent);
    ApplyStandardLook(*button, colors::kTeal, captionPixelHeight);
    button->setGeometry(QRect(at, kGlimButtonSize));
    button->SetCaption(caption);
    button->SetHint(hint);
    FitCaption(*button);
    return button;
}

} // namespace

void TfrmMain::BuildControls() {
    setWindowTitle(QStringLiteral("Pagebell"));
    setFont(PGothic(12));

    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(kClientSize);
    SetGround(*ClientArea, colors::kTeal);
    setCentralWidget(ClientArea);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = AddLabel(ClientArea, tr("URLリスト"), {8, 8}, palette().color(QPalette::WindowText));
    Label1->resize(std::max(50, Label1->width()), 12);

    lbUrlList = new TKeyListBox(ClientArea);
    lbUrlList->setAccessibleName(Label1->text());
    lbUrlList->setGeometry(8, 24, 161, 385);
    SetGround(*lbUrlList, colors::kPaleYellow);

    Label2 = AddLabel(ClientArea, QStringLiteral("URL"), {272, 16}, Qt::yellow);
    QFont urlFont = Gothic(15, true);
    urlFont.setItalic(true);
    Label2->setFont(urlFont);
    Label2->resize(std::max(27, Label2->sizeHint().width()), 15); // wider only for a wider face

    edUrl = AddEdit(ClientArea, {272, 32, 321, 20});
    edUrl->setEnabled(false);
    SetHint(*edUrl, tr("Pagebellで実行したいHomepageアドレスを入力してください。"));

    Panel1 = AddPanel(ClientArea, {272, 88, 321, 241});
    rbSitei =
        AddRadio(Panel1, {8, 8, 113, 17}, tr("時間の指定"), tr("開きたい時間を直接指定します。"));
    cbDel = new FocusFramedCheckBox(tr("時間が来たらデータを削除"), Panel1);
    cbDel->setGeometry(152, 8, 161, 17);
    SetGround(*cbDel, colors::kTeal);
    cbDel->setVisible(false);
    cbActive = AddCheckBox(Panel1, {248, 8, 65, 17}, tr("有効"));
    SetHint(*cbActive, tr("外すと、データを消さずに開かないようにします。"));

    Panel2 = AddPanel(Panel1, {8, 32, 305, 41});
    Panel2->setEnabled(false);
    edYear = AddEdit(Panel2, {8, 8, 33, 20});
    udYear = AddUpDown(Panel2, {41, 8, 16, 20}, edYear, 1999, 2050);
    QLabel* yearUnit = AddLabel(Panel2, tr("年", "date field unit"), {60, 12}, Qt::white);
    edMonth = AddEdit(Panel2, {76, 8, 21, 20});
    udMonth = AddUpDown(Panel2, {97, 8, 15, 20}, edMonth, 1, 12);
    AddLabel(Panel2, tr("月", "date field unit"), {116, 12}, Qt::white);
    edDay = AddEdit(Panel2, {132, 8, 21, 20});
    udDay = AddUpDown(Panel2, {153, 8, 15, 20}, edDay, 1, 31);
    AddLabel(Panel2, tr("日", "date field unit"), {172, 12}, Qt::white);
    edHour = AddEdit(Panel2, {188, 8, 21, 20});
    udHour = AddUpDown(Panel2, {209, 8, 15, 20}, edHour, 0, 23);
    AddLabel(Panel2, tr("時", "time field unit"), {228, 12}, Qt::white);
    edMin = AddEdit(Panel2, {244, 8, 21, 20});
    udMin = AddUpDown(Panel2, {265, 8, 15, 20}, edMin, 0, 59);
    AddLabel(Panel2, tr("分", "time field unit"), {284, 12}, Qt::white);
    FitYearBox(*edYear, *udYear, *yearUnit);

    rbInterval = AddRadio(Panel1, {8, 88, 81, 17}, tr("間隔の指定"),
                          tr("何分ごとに開くとか何時間ごとに開くなどの指定ができます"));
    Panel3 = AddPanel(Panel1, {8, 112, 305, 41});
    Panel3->setEnabled(false);
    edInterval = AddEdit(Panel3, {8, 8, 57, 20});
    cbType = AddDropDownList(
        Panel3, {72, 8, 65, 20},
        {tr("日", "interval unit"), tr("時間", "interval unit"), tr("分", "interval unit")});
    AddLabel(Panel3, tr("ごとに起動"), {144, 12}, Qt::white);

    rbMai = AddRadio(Panel1, {8, 160, 89, 17}, tr("間隔の指定２"),
                     tr("毎日3時に開くなどの指定ができます"));
    Panel4 = AddPanel(Panel1, {8, 184, 305, 41});
    Panel4->setEnabled(false);
    cbType2 =
        AddDropDownList(Panel4, {8, 8, 121, 20}, {tr("毎月"), tr("毎日"), tr("毎時"), tr("毎週")});
    edDay2 = AddEdit(Panel4, {132, 8, 21, 20});
    udDay2 = AddUpDown(Panel4, {153, 8, 15, 20}, edDay2, 1, 31);
    lbDay2 = AddLabel(Panel4, tr("日", "date field unit"), {172, 12}, Qt::white);
    edHour2 = AddEdit(Panel4, {188, 8, 21, 20});
    udHour2 = AddUpDown(Panel4, {209, 8, 15, 20}, edHour2, 0, 23);
    AddLabel(Panel4, tr("時", "time field unit"), {228, 12}, Qt::white);
    edMin2 = AddEdit(Panel4, {244, 8, 21, 20});
    udMin2 = AddUpDown(Panel4, {265, 8, 15, 20}, edMin2, 0, 59);
    AddLabel(Panel4, tr("分", "time field unit"), {284, 12}, Qt::white);
    for (std::size_t day = 0; day < cbWeekdays.size(); ++day) {
        auto* box = AddCheckBox(Panel4, {}, WeekdayBoxName(day));
        box->setVisible(false);
        cbWeekdays[day] = box;
    }
    PlaceWeekdayBoxes(cbWeekdays, Panel4->width());

    ybAdd = AddButton(ClientArea, {176, 24}, tr("新規作成"),
                      tr("Pagebell指定するデータを新規作成します。"));
    ybDel = AddButton(ClientArea, {176, 64}, tr("削　除"), tr("データを削除します。"));
    ybKeyMod =
        AddButton(ClientArea, {176, 104}, tr("キー名変更"), tr("登録したキーの名前を変更します。"));
    ybOkini = AddButton(ClientArea, {176, 144}, tr("お気に入り"),
                        tr("お気に入りに入っているURLを取得します。"), kSmallCaptionPixelHeight);
    ybWeb = AddButton(ClientArea, {176, 184}, tr("イベント情報"),
                      tr("イベント情報を閲覧することができます。"), kSmallCaptionPixelHeight);
    ybOpenURL = AddButton(ClientArea, {520, 56}, tr("URL起動"), tr("入力したURLを起動します。"));
    ybOpenURL->setEnabled(false);
    ybKaku =
        AddButton(ClientArea, {432, 384}, tr("データ確定"),
                  tr("入力したデータを確定します。これを押さないと登録したことになりません。"));
    ybEnd = AddButton(ClientArea, {520, 384}, tr("最小化"), tr("最小化します。"));

    StatusBar1 = new QStatusBar(ClientArea);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, kClientSize.height() - kStatusBarHeight, kClientSize.width(),
                            kStatusBarHeight);
    SetGround(*StatusBar1, colors::kButtonFace);
    SetTextColor(*StatusBar1, Qt::black);
}

void TfrmMain::BuildMenu() {
    MainMenu1 = menuBar();
    mmFile = MainMenu1->addMenu(tr("ﾌｧｲﾙ(&F)"));
    L1 = mmFile->addAction(tr("最小化(&L)"));
    mmENd = mmFile->addAction(tr("終了(&X)"));
    mmEdit = MainMenu1->addMenu(tr("編集(&E)"));
    mmAdd = mmEdit->addAction(tr("新規作成(&N)"));
    mmDel = mmEdit->addAction(tr("削除(&D)"));
    mmMod = mmEdit->addAction(tr("キー名変更(&M)"));
    mmOkini = mmEdit->addAction(tr("お気に入りの追加(&F)"));
    mmWeb = MainMenu1->addAction(tr("Web取得(&W)"));
    mmWeb->setVisible(false);
    S1 = MainMenu1->addMenu(tr("ｽﾀｰﾄｱｯﾌﾟ(&S)"));
    mmRegist = S1->addAction(tr("登録(&R)"));
    mmSDel = S1->addAction(tr("解除(&D)"));
}

// The arrows of the up-downs take no focus, so each box is followed by the next box. The flat
// buttons come where they stand: the list's beside it, 確定 and 最小化 after the fields.
void TfrmMain::SetTabOrder() {
    ChainTabOrder({lbUrlList,
                   FocusTarget(ybAdd),
                   FocusTarget(ybDel),
                   FocusTarget(ybKeyMod),
                   FocusTarget(ybOkini),
                   FocusTarget(ybWeb),
                   edUrl,
                   FocusTarget(ybOpenURL),
                   cbActive,
                   rbSitei,
                   edYear,
                   edMonth,
                   edDay,
                   edHour,
                   edMin,
                   rbInterval,
                   edInterval,
                   cbType,
                   rbMai,
                   edDay2,
                   edHour2,
                   edMin2,
                   cbType2,
                   cbWeekdays[0],
                   cbWeekdays[1],
                   cbWeekdays[2],
                   cbWeekdays[3],
                   cbWeekdays[4],
                   cbWeekdays[5],
                   cbWeekdays[6],
                   cbDel,
                   FocusTarget(ybKaku),
                   FocusTarget(ybEnd)});
}

} // namespace pagebell
