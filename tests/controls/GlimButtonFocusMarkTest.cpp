/*
 * Renders a button into an image, with and without the focus and the pointer, and measures the
 * pixels just inside its bevel to see whether a focus mark is there. The test puts the button into
 * the state its MarkCase describes, confirms that state, and has Render draw it into a Ring, which
 * turns a side and a depth into pixels and judges them by their gray distance from the ground.
 * Focus must be settled before the pointer enters, because the shown look follows the later of the
 * two.
 */
#include "controls/GlimButton.h"
#include "controls/GlimButtonLook.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pagebell {
namespace {

const QColor kTeal{0, 128, 128};
const QColor kLilac{128, 128, 255};
const QColor kButtonFace{240, 240, 240};

constexpr int kBevel = 2;
// By qGray's weights, (11r + 16g + 5b) / 32, the three grounds come to 84, 147 and 240. Black on
// teal is 84 away and falls short of this bound, while white on button face is a mere 15 away, so
// neither black nor white can serve as the mark on all three.
constexpr int kClearlyApart = 100;
constexpr int kSameShade = 8;

int ShadeDistance(QRgb pixel, const QColor& ground) {
    return std::abs(qGray(pixel) - qGray(ground.rgb()));
}

// The ring of pixels two wide just inside the bevel, where the focus mark belongs; the
// caption stays clear of it. Its outermost device pixel is left out: at scale 2 Qt's own
// bevel spills over into it.
struct Ring {
    QImage image;
    int scale;

    int Device(int logical) const { return logical * scale; }
    int Width() const { return image.width() / scale; }
    int Height() const { return image.height() / scale; }

    // Device pixel (x, y) of one side, walking "along" it and "across" it from the bevel in.
    QRgb Pixel(int side, int along, int across) const {
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        // Skips the bevel and one device pixel more, so the first line measured is 3 at scale 1
        // and 2 * 2 + 1 = 5 at scale 2.
        const int in = Device(kBevel) + 1 + across;
        switch (side) {
        case 0:
            return image.pixel(along, in);
        case 1:
            return image.pixel(along, bottom - in);
        case 2:
            return image.pixel(in, along);
        default:
            return image.pixel(right - in, along);
        }
    }
    int Length(int side) const { return side < 2 ? image.width() : image.height(); }
    int Depth() const { return Device(2) - 1; }
    // Leaves the corners out, where the bevel meets the ring.
    int AlongFrom() const { return Device(kBevel + 2); }
    // Exclusive end. Lines reach at most 4 * scale - 1 inward while the walk starts at 4 * scale,
    // so no two sides share a pixel and Count takes none twice.
    int AlongTo(int side) const { return Length(side) - Device(kBevel + 2); }

    // A line across the whole side whose every pixel stands clearly apart from the ground.
    bool SideMarked(int side, const QColor& ground) const {
        for (int across = 0; across < Depth(); ++across) {
            bool whole = true;
            for (int along = AlongFrom(); along < AlongTo(side) && whole; ++along)
                whole = ShadeDistance(Pixel(side, along, across), ground) >= kClearlyApart;
            if (whole)
                return true;
        }
        return false;
    }
    // Both bounds are inclusive; 255 is the largest distance two grays can have.
    int Count(const QColor& ground, int minDistance, int maxDistance) const {
        int count = 0;
        for (int side = 0; side < 4; ++side)
            for (int across = 0; across < Depth(); ++across)
                for (int along = AlongFrom(); along < AlongTo(side); ++along) {
                    const int distance = ShadeDistance(Pixel(side, along, across), ground);
                    count += distance >= minDistance && distance <= maxDistance;
                }
        return count;
    }
};

enum class Focus { None, Held, Left };
enum class Shown { Ground, ButtonFace };

struct MarkCase {
    const char* name;
    QColor ground;
    bool hovered;
    Focus focus;
    int scale;
    Shown shown;
    bool marked;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class GlimButtonFocusMarkTest : public testing::TestWithParam<MarkCase> {
protected:
    void SetUp() override {
        window.setGeometry(200, 200, 200, 100);
        button->setGeometry(40, 40, kGlimButtonSize.width(), kGlimButtonSize.height());
        button->SetCaption(QStringLiteral("Save"));
        window.show();
        window.activateWindow();
        // Qt gives the keyboard focus to widgets of the active window, so the focus calls that
        // follow depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }

    Ring Render(int scale) const {
        QImage image(button->size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        // Magenta has gray 127, which is 43 from teal. A ring pixel the button failed to paint
        // would therefore land among the blended shades there and fail the test.
        image.fill(Qt::magenta);
        button->render(&image);
        return {image, scale};
    }

    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    TGlimButton* button = new TGlimButton(&window);
};

TEST_P(GlimButtonFocusMarkTest, FrameShowsOnlyWithTheFocusAndStandsOutSharply) {
    const MarkCase& c = GetParam();
    ApplyStandardLook(*button, c.ground);
    if (c.focus != Focus::None)
        button->SetFocus();
    if (c.focus == Focus::Left)
        other->setFocus();
    if (c.hovered) {
        const QPointF inside(5, 5);
        QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
        QCoreApplication::sendEvent(button, &enter);
    }
    // Focused, the standard look shows button face; under the pointer as well it shows the
    // window's own ground.
    const QColor shown =
        c.shown == Shown::ButtonFace ? button->palette().color(QPalette::Button) : c.ground;
    // Both checks end the case early, since the pixel distances mean nothing when measured against
    // a ground the button isn't showing.
    ASSERT_EQ(button->HoldsFocus(), c.focus == Focus::Held);
    ASSERT_EQ(button->ShownColor(), shown);

    const Ring ring = Render(c.scale);
    ASSERT_EQ(ring.Width(), kGlimButtonSize.width());
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(ring.SideMarked(side, shown), c.marked) << "side " << side;
    // Without a mark the ring must be plain ground: distances 0 to 8 pass as the same shade, and a
    // single pixel from 9 up fails.
    if (!c.marked) {
        EXPECT_EQ(ring.Count(shown, kSameShade + 1, 255), 0);
    }
    // Blended shades would mean a blurred or half-pixel line.
    EXPECT_EQ(ring.Count(shown, kSameShade + 1, kClearlyApart - 1), 0);
}

constexpr Shown kGround = Shown::Ground;
constexpr Shown kFace = Shown::ButtonFace;

// The mark is expected exactly where the focus is Held, hovered or not. Hovering while focused
// changes the expected ground from button face back to the case's own colour, so those cases look
// for the mark on a different background.
INSTANTIATE_TEST_SUITE_P(
    Grounds, GlimButtonFocusMarkTest,
    testing::Values(
        MarkCase{"TealFocused", kTeal, false, Focus::Held, 1, kFace, true},
        MarkCase{"TealFocusedHovered", kTeal, true, Focus::Held, 1, kGround, true},
        MarkCase{"TealFocusedHoveredAtScale2", kTeal, true, Focus::Held, 2, kGround, true},
        MarkCase{"TealUnfocused", kTeal, false, Focus::None, 1, kGround, false},
        MarkCase{"TealHovered", kTeal, true, Focus::None, 1, kGround, false},
        MarkCase{"TealFocusLeft", kTeal, false, Focus::Left, 1, kGround, false},
        MarkCase{"LilacFocusedHovered", kLilac, true, Focus::Held, 1, kGround, true},
        MarkCase{"LilacFocusedHoveredAtScale2", kLilac, true, Focus::Held, 2, kGround, true},
        MarkCase{"LilacUnfocused", kLilac, false, Focus::None, 1, kGround, false},
        MarkCase{"LilacHoveredAtScale2", kLilac, true, Focus::None, 2, kGround, false},
        MarkCase{"FaceFocused", kButtonFace, false, Focus::Held, 1, kFace, true},
        MarkCase{"FaceFocusedAtScale2", kButtonFace, false, Focus::Held, 2, kFace, true},
        MarkCase{"FaceFocusedHovered", kButtonFace, true, Focus::Held, 1, kGround, true},
        MarkCase{"FaceUnfocused", kButtonFace, false, Focus::None, 1, kGround, false},
        MarkCase{"FaceFocusLeftAtScale2", kButtonFace, false, Focus::Left, 2, kGround, false}),
    [](const testing::TestParamInfo<MarkCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace pagebell
