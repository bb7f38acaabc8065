// Every window at the screen scale this suite runs at (QT_SCALE_FACTOR): the same layout in
// logical pixels, every text whole, and flat buttons drawn at the screen's own density.
#include "forms/CutTexts.h"
#include "forms/Install.h"
#include "forms/Kanban.h"
#include "forms/MainFixture.h"
#include "forms/Popup.h"

#include <QScreen>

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
    AddGivenTime(QStringLiteral("given"), "http://g/", "2026/12/24 19:30:00");
    OpenEditor();
    ClickRow(0);
    TfrmMain& editor = Editor();
    EXPECT_EQ(editor.ClientArea->size(), QSize(621, 435));
    EXPECT_EQ(editor.ybKaku->geometry(), QRect(432, 384, 73, 25));
    EXPECT_THAT(CutTexts(editor), testing::IsEmpty());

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

} // namespace
} // namespace pagebell::test
