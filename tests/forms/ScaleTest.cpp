// Every window at the screen scale this suite runs at (QT_SCALE_FACTOR): the same layout in
// logical pixels, every text whole, flat buttons drawn at the screen's own density, the
// keyboard focus plain to see and list rows as high as their text.
#include "forms/CutTexts.h"
#include "forms/EntryState.h"
#include "forms/FormStyle.h"
#include "forms/Install.h"
#include "forms/Kanban.h"
#include "forms/MainFixture.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"

#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

namespace pagebell::test {
namespace {

// The scale the suite was started at; 1 when none was given.
int Scale() {
    const int scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
    return scale > 0 ? scale : 1;
}

class WindowsAtScale : public EditorFixture {};

TEST_F(WindowsAtScale, KeepTheirLayoutAndShowEveryTextWhole) {
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), Scale());
    WriteFile(paths.DataFolder() / "info.pb", "");
    AddGivenTime(QStringLiteral("given"), "http://g/", "2027/12/24 19:30:00");
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    ASSERT_EQ(editor.edYear->text(), QStringLiteral("2027"));
    EXPECT_EQ(editor.ClientArea->size(), QSize(621, 435));
    EXPECT_EQ(editor.ybKaku->geometry(), QRect(432, 384, 73, 25));
    EXPECT_THAT(CutTexts(editor), testing::IsEmpty());
    EXPECT_FALSE(ScrollsItsText(*editor.edYear));

    TfrmPopup& popup = *app->Context().frmPopup;
    EXPECT_EQ(popup.size(), QSize(255, 345));
    EXPECT_THAT(CutTexts(popup), testing::IsEmpty());
    EXPECT_THAT(CutTexts(*app->Context().frmInstall), testing::IsEmpty());
    if (TfrmKanban* banner = app->Context().frmKanban) {
        EXPECT_THAT(CutTexts(*banner), testing::IsEmpty());
    }
}

// Drawn into the window's own pixels: a button painted at one density and stretched would
// have as many pixels as its logical size.
TEST_F(WindowsAtScale, FlatButtonsAreDrawnAtTheScreensDensity) {
    OpenEditor();
    const QPixmap drawn = Editor().ybAdd->grab();
    EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), Scale());
    EXPECT_EQ(drawn.size(), QSize(73, 25) * Scale());
}

// Relative luminance and contrast ratio as the web's accessibility guidelines reckon them.
double Luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The least contrast those guidelines ask of a focus mark against what is around it.
constexpr double kFocusContrast = 3.0;
const QColor kPanelTeal{0, 128, 128};

// Each is drawn without and with the focus, which the keyboard moves (the styles draw their
// marks only then). Beside the indicator, which the style tints, the focus must turn pixels of
// the panel's ground into a colour that stands out from it: at least as many as two lines the
// caption's width.
TEST_F(WindowsAtScale, RadioButtonsAndCheckBoxesShowTheKeyboardFocusPlainly) {
    AddPeriodic(QStringLiteral("weekly"), "http://w/", kWeeklyPeriod, 0b10, 9, 0);
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    QApplication::setActiveWindow(&editor);
    PressKey(*editor.lbUrlList, Qt::Key_Tab);
    ASSERT_TRUE(editor.testAttribute(Qt::WA_KeyboardFocusChange));
    QAbstractButton* const controls[] = {editor.rbSitei, editor.rbInterval, editor.rbMai,
                                         editor.cbActive, editor.cbWeekdays[1]};
    for (QAbstractButton* control : controls) {
        SCOPED_TRACE(control->text().toStdString());
        ASSERT_TRUE(control->isVisibleTo(&editor) && control->isEnabled());
        editor.lbUrlList->setFocus(Qt::TabFocusReason);
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QImage with = control->grab().toImage();
        ASSERT_EQ(with.size(), control->size() * Scale());

        const QStyle::PixelMetric indicator = qobject_cast<QRadioButton*>(control)
                                                  ? QStyle::PM_ExclusiveIndicatorWidth
                                                  : QStyle::PM_IndicatorWidth;
        const int besideIndicator = control->style()->pixelMetric(indicator) * Scale();
        int marked = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = besideIndicator; x < with.width(); ++x) {
                marked += without.pixelColor(x, y) == kPanelTeal &&
                          Contrast(with.pixelColor(x, y), kPanelTeal) >= kFocusContrast;
            }
        }
        const int captionWidth = control->fontMetrics().horizontalAdvance(control->text());
        EXPECT_GE(marked, 2 * captionWidth * Scale());
    }
}

// How many pixel rows of the image hold ink: a pixel far darker than the pale ground.
int InkRows(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) {
            ink = qGray(image.pixel(x, y)) < 160;
        }
        rows += ink;
    }
    return rows;
}

// The text drawn on its own with room all round: the rows of ink a whole line of it has.
int InkRowsOfTheWholeText(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    const QSize room(metrics.horizontalAdvance(text) + 8, 3 * metrics.height());
    QImage image(room * Scale(), QImage::Format_RGB32);
    image.setDevicePixelRatio(Scale());
    image.fill(colors::kPaleYellow);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, metrics.height() + metrics.ascent()), text);
    painter.end();
    return InkRows(image);
}

constexpr auto kDescenders = "gjpqy";

// The row is drawn as the list shows it, from the left edge to the end of its text.
void ExpectTheRowHoldsItsTextWhole(QAbstractItemView& list, const QModelIndex& row) {
    const QString text = row.data().toString();
    SCOPED_TRACE(text.toStdString());
    ASSERT_FALSE(list.selectionModel()->isSelected(row));
    const QFontMetrics metrics(list.font());
    const QRect shown = list.visualRect(row);
    EXPECT_GE(shown.height(), metrics.height());
    const QRect key(shown.left(), shown.top(), metrics.horizontalAdvance(text) + 8, shown.height());
    const QImage drawn = list.viewport()->grab(key).toImage();
    ASSERT_EQ(drawn.height(), shown.height() * Scale());
    EXPECT_EQ(InkRows(drawn), InkRowsOfTheWholeText(text, list.font()));
}

TEST_F(WindowsAtScale, ListRowsAreAsHighAsTheirTextDescendersAndAll) {
    TUrl& entry = AddEntry(QString::fromLatin1(kDescenders), "http://d/");
    AddEntry(QStringLiteral("other"), "http://o/");
    OpenEditor();
    ClickRow(1);
    TKeyListBox& keys = *Editor().lbUrlList;
    ASSERT_EQ(keys.TextAt(0), QString::fromLatin1(kDescenders));
    ExpectTheRowHoldsItsTextWhole(keys, keys.model()->index(0, 0));

    TfrmPopup& popup = *app->Context().frmPopup;
    popup.AddUrl(&entry);
    TPopupListBox& urls = *popup.lbUrlList;
    urls.doItemsLayout();
    ExpectTheRowHoldsItsTextWhole(urls, urls.model()->index(0, 0));
}

} // namespace
} // namespace pagebell::test
