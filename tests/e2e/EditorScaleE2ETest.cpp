#include "e2e/DesktopSession.h"
#include "e2e/EditorPicture.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

// Where the 新規作成 button stands, and the text inside the URL box.
constexpr QRect kNewButton{176, 24, 73, 25};
constexpr QRect kUrlText{272 + 3, 32 + 3, 315, 14};
// The first entry's URL is the longest by far: only it fills this much of the URL box.
constexpr int kFirstUrlInk = 210;

// One entry of each kind, all armed: tomorrow at 09:00, every 3 hours, every day at 07:30.
void SaveOneOfEachKind(const std::filesystem::path& urlDat) {
    SystemClock clock;
    TUrlList list(clock);
    TUrl* given = list.AddKey("meeting");
    given->Url = "https://example.com/team/weekly-meeting/notes";
    given->Kind = 0;
    given->SiteiTime = std::floor(clock.Now()) + 1 + 9 * kOneHour;
    TUrl* interval = list.AddKey("weather");
    interval->Url = "https://weather.example.com/";
    interval->Kind = 1;
    interval->IntervalType = 1;
    interval->Interval = 3;
    TUrl* daily = list.AddKey("morning news");
    daily->Url = "https://news.example.com/today";
    daily->Kind = 2;
    daily->MaiType = 1;
    daily->MaiHour = 7;
    daily->MaiMin = 30;
    for (TUrl* entry : {given, interval, daily}) {
        entry->SetActive(1);
        entry->UpdateNextTime();
    }
    list.SaveUrlFile(urlDat);
}

struct Shot {
    QSize window;   // in screen pixels
    QImage picture; // the window alone
};

// The program on a screen of `scale` times the pixels, with Qt told that scale; the editor
// opened from the tray and its first key chosen with the keyboard (Down, as the list has the
// focus and nothing is chosen yet).
Shot EditorAtScale(int scale) {
    DesktopSession desktop(DesktopSession::Panel::kXEmbedTray, QSize(1024, 768) * scale);
    if (!desktop.Ready()) {
        ADD_FAILURE() << desktop.Problem().toStdString();
        return {};
    }
    SaveOneOfEachKind(desktop.UrlDat());
    desktop.SetEnv("QT_SCALE_FACTOR", QString::number(scale));
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    if (icon.isEmpty() || !desktop.OpenTrayMenu(icon) || !desktop.PressInTrayMenu("u")) {
        ADD_FAILURE() << "the editor could not be opened from the tray";
        return {};
    }
    const QString editor = desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 10s);
    if (editor.isEmpty()) {
        ADD_FAILURE() << "the editor did not open";
        return {};
    }
    const QRect placed = WindowGeometry(desktop, editor);
    desktop.Run("xdotool", {"windowfocus", "--sync", editor});
    desktop.Run("xdotool", {"key", "Down"});
    const QRect urlText = InEditorPicture(kUrlText, placed.size(), scale);
    QImage picture;
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] {
            picture = WindowPicture(desktop, editor);
            return InkColumns(picture, urlText) >= kFirstUrlInk * scale;
        },
        10s))
        << "the first key was not chosen: its URL is not shown";
    desktop.Screenshot(QString("editor-scale%1").arg(scale));
    EXPECT_EQ(program.state(), QProcess::Running);
    return {placed.size(), picture};
}

// Aligned 2 x 2 blocks of `area` whose four pixels are not all alike: none in a picture drawn
// at half the pixels and blown up.
int MixedBlocks(const QImage& picture, const QRect& area) {
    int mixed = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb corner = picture.pixel(x, y);
            if (picture.pixel(x + 1, y) != corner || picture.pixel(x, y + 1) != corner ||
                picture.pixel(x + 1, y + 1) != corner) {
                ++mixed;
            }
        }
    }
    return mixed;
}

// The share of pixels that differ clearly between two pictures of one size.
double ShareUnlike(const QImage& a, const QImage& b) {
    int unlike = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                120) {
                ++unlike;
            }
        }
    }
    return static_cast<double>(unlike) / (a.width() * a.height());
}

TEST(EditorAtScreenScale, TwiceTheScaleIsTwiceTheSizeDrawnAtTheScreensDensity) {
    const Shot one = EditorAtScale(1);
    const Shot two = EditorAtScale(2);
    ASSERT_FALSE(one.picture.isNull());
    ASSERT_FALSE(two.picture.isNull());

    // The client area below the menu bar, and the menu bar too, double.
    EXPECT_EQ(one.window.width(), kEditorClientSize.width());
    EXPECT_GT(one.window.height(), kEditorClientSize.height());
    EXPECT_LT(one.window.height(), kEditorClientSize.height() + 40);
    EXPECT_EQ(two.window, one.window * 2);
    ASSERT_EQ(two.picture.size(), one.picture.size() * 2);

    // The same window: halved, the picture at scale 2 looks like the one at scale 1.
    const QImage halved =
        two.picture.scaled(one.picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double unlike = ShareUnlike(halved, one.picture);
    EXPECT_LT(unlike, 0.05);

    // Its caption twice as wide, and drawn with the finer pixels: not blown up from scale 1.
    const QRect caption1 = InEditorPicture(kNewButton, one.window, 1);
    const QRect caption2 = InEditorPicture(kNewButton, two.window, 2);
    const int ink1 = InkColumns(one.picture, caption1);
    const int ink2 = InkColumns(two.picture, caption2);
    EXPECT_GT(ink1, 30);
    EXPECT_GE(ink2, ink1 * 2 - 6);
    EXPECT_LE(ink2, ink1 * 2 + 6);
    EXPECT_GT(MixedBlocks(two.picture, caption2), 40);
}

} // namespace
} // namespace pagebell::e2e
