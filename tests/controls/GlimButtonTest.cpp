/*
 * Drives a button with synthetic pointer, key, focus and visibility events and checks its look,
 * its bevel and the handlers it calls. The base fixture gives the button three distinguishable
 * looks and handlers that append one letter each to a string, so a test can compare the whole
 * order of calls at once. Pointer tests start from that fixture, while key tests extend it by
 * moving the focus into the button's inner box first. Some tests send events straight to a widget,
 * and others go through the window so that Qt itself works out enter, leave and double click. The
 * recorded letters are cleared at the end of each setup, so they hold what the test itself caused.
 */
#include "controls/GlimButton.h"
#include "controls/GlimButtonLook.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pagebell {
namespace {

using Bevel = TGlimButton::BevelStyle;

// The three looks differ from one another in both font and ground. LookOf relies on this: if two
// looks shared a ground, a button that had switched just its font could pass for a finished
// change.
const CaptionFont kNormalFont{QFont("Sans", 13, QFont::Bold), Qt::white};
const QColor kNormalGround{0, 128, 128};
const CaptionFont kHoverFont{QFont("Sans", 13, QFont::Bold), Qt::yellow};
const QColor kHoverGround{0, 0, 128};
const CaptionFont kFocusFont{QFont("Serif", 12), Qt::black};
const QColor kFocusGround{192, 192, 192};

// Which of the three looks the button shows; "mixed" when font and ground disagree.
std::string LookOf(const TGlimButton& button) {
    const CaptionFont& font = button.ShownFont();
    const QColor ground = button.ShownColor();
    if (font == kNormalFont && ground == kNormalGround)
        return "normal";
    if (font == kHoverFont && ground == kHoverGround)
        return "hover";
    if (font == kFocusFont && ground == kFocusGround)
        return "focus";
    return "mixed";
}

// The event goes directly to the widget and is handled before the call returns. The real pointer
// doesn't move, so a leave has to be sent by hand as well.
void SendEnter(QWidget& widget) {
    const QPointF inside(5, 5);
    QEnterEvent event(inside, inside, widget.mapToGlobal(inside));
    QCoreApplication::sendEvent(&widget, &event);
}

void SendLeave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

// With autoRepeat set, the event is one of those a held key produces. The key goes to the given
// widget whether or not it has the focus, so callers pass the box that would really receive it.
void SendKey(QWidget* widget, QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

const QPoint kInside(5, 5);
const QPoint kOutside(-10, -10);
// The button covers x 40 to 112 and y 60 to 84 of the window, so this point is clear of it, and of
// both line edits too.
const QPoint kBesideTheButton(250, 100); // in window coordinates

// A window with a line edit before the button and one after it, in focus-chain order.
class GlimButtonTest : public testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(200, 200, 300, 200);
        before->setGeometry(10, 10, 100, 25);
        button->setGeometry(40, 60, 73, 25);
        after->setGeometry(10, 120, 100, 25);
        button->SetHojiFont(kNormalFont);
        button->SetHojiColor(kNormalGround);
        button->SetActiveFont(kHoverFont);
        button->SetActiveColor(kHoverGround);
        button->SetFocusFont(kFocusFont);
        button->SetFocusColor(kFocusGround);
        button->SetBtnBevel(2);
        button->OnBtnClick = [this](TGlimButton* sender) { Record(sender, "C"); };
        button->OnEnter = [this](TGlimButton* sender) { Record(sender, "F"); };
        button->OnExit = [this](TGlimButton* sender) { Record(sender, "X"); };
        button->OnMouseEnter = [this](TGlimButton* sender) { Record(sender, "E"); };
        button->OnMouseLeave = [this](TGlimButton* sender) { Record(sender, "L"); };
        // The window is shown after the looks and handlers are in place. Whatever they record
        // while it appears and becomes active is thrown away at the end of this method.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Gives every test the same start, with the focus on the widget ahead of the button, so
        // that one Tab leads to the button and a later focus change is a real one.
        before->setFocus();
        // Must come before the clearing below, so that anything these extra releases set off is
        // not counted as part of the test.
        ReleaseButtonsLeftHeld();
        events.clear();
        senders.clear();
    }

    // QTest remembers which buttons are down across tests, and a test may end with one
    // held; the window system would take it for a drag.
    void ReleaseButtonsLeftHeld() {
        for (Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton})
            QTest::mouseRelease(before, held, {}, QPoint(5, 5));
    }

    // The window system drops a move to where the pointer already is, so the pointer first
    // comes into the window at a spot where no test leaves it.
    static void PointerComesOver(QWindow* screen, QPoint target) {
        // The point (1, 1) lies outside all three child widgets, so the second move crosses into
        // the target and makes Qt send it an enter.
        QTest::mouseMove(screen, QPoint(1, 1));
        QTest::mouseMove(screen, target);
    }

    // Letters and senders grow together, one entry each per call. The sender is the one the
    // handler was given, not the fixture's button, which lets the copy test see who really called.
    void Record(TGlimButton* sender, const char* what) {
        events += what;
        senders.push_back(sender);
    }

    int Clicks() const { return static_cast<int>(std::count(events.begin(), events.end(), 'C')); }

    // Handlers still run while the window goes, so what they record must outlive it.
    std::string events;
    std::vector<TGlimButton*> senders;
    // Qt builds the tab chain in the order widgets are created, so the order of these members
    // makes it run before, button, after. The window owns its three children and deletes them; the
    // pointers here own nothing.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TGlimButton* button = new TGlimButton(&window);
    QLineEdit* after = new QLineEdit(&window);
};

enum class Step {
    Enter,
    Leave,
    Focus,
    Blur,
    Press,
    Release,
    ReleaseOutside,
    PressRight,
    ReleaseRight,
    Disable,
    Enable,
    WindowHiddenAndShown, // as the editor's 最小化 hides its window under the pointer
    HiddenAndShown
};

// The cases fill this by position, so one that needs a later field has to spell out those before
// it: a case that turns on canMouseFocus also writes 2 for btnBevel and a value for getFocus.
// Cases that stop at events get a bevel of 2 and both focus options off.
struct LookCase {
    const char* name;
    std::vector<Step> steps;
    std::string look;
    Bevel bevel;
    std::string events; // E/L pointer enter/leave, F/X focus enter/exit, C click
    int btnBevel = 2;
    bool getFocus = false;
    bool canMouseFocus = false;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class GlimButtonLookTest : public GlimButtonTest, public testing::WithParamInterface<LookCase> {
protected:
    // Mouse steps go straight to the button, so a press brings no enter with it and a release
    // outside still reaches the button, as it would while Qt holds the mouse for a pressed widget.
    // Cases that want hover must list Enter themselves.
    void Run(Step step) {
        switch (step) {
        case Step::Enter:
            SendEnter(*button);
            break;
        case Step::Leave:
            SendLeave(*button);
            break;
        case Step::Focus:
            button->SetFocus();
            break;
        case Step::Blur:
            after->setFocus();
            break;
        case Step::Press:
            QTest::mousePress(button, Qt::LeftButton, {}, kInside);
            break;
        case Step::Release:
            QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
            break;
        case Step::ReleaseOutside:
            QTest::mouseRelease(button, Qt::LeftButton, {}, kOutside);
            break;
        case Step::PressRight:
            QTest::mousePress(button, Qt::RightButton, {}, kInside);
            break;
        case Step::ReleaseRight:
            QTest::mouseRelease(button, Qt::RightButton, {}, kInside);
            break;
        case Step::Disable:
            button->setEnabled(false);
            break;
        case Step::Enable:
            button->setEnabled(true);
            break;
        case Step::WindowHiddenAndShown:
            window.hide();
            window.show();
            break;
        case Step::HiddenAndShown:
            button->hide();
            button->show();
            break;
        }
    }
};

TEST_P(GlimButtonLookTest, ShowsTheLookOfItsState) {
    const LookCase& c = GetParam();
    // The options are set before the first step, since they decide how the steps turn out: with
    // GetFocus off, for instance, a press must not take the focus even when CanMouseFocus is on.
    button->SetBtnBevel(c.btnBevel);
    button->SetGetFocus(c.getFocus);
    button->SetCanMouseFocus(c.canMouseFocus);
    for (Step step : c.steps)
        Run(step);
    EXPECT_EQ(LookOf(*button), c.look);
    EXPECT_EQ(button->Bevel(), c.bevel);
    EXPECT_EQ(events, c.events);
    // Every recorded call must have named this button as its sender, so the expected list is the
    // button repeated once for each letter.
    EXPECT_EQ(senders, std::vector<TGlimButton*>(c.events.size(), button));
    // Hover and focus may change what is shown but never the stored normal look; otherwise the
    // button would have nothing to return to when they end.
    EXPECT_EQ(button->GetHojiFont(), kNormalFont);
    EXPECT_EQ(button->GetHojiColor(), kNormalGround);
}

using S = Step;
// The look follows the latest change: focus after hover shows "focus", hover after focus shows
// "hover", and a leave falls back to "focus" while the focus is held. Losing the focus gives
// "normal" even with the pointer still over the button, yet the later leave is still reported,
// hence "EFXL". An enter that a disabled button missed leaves nothing to end, so its leave records
// nothing, whereas a button disabled after its enter still reports the leave. A bevel width of 0
// keeps the bevel at None in every state but doesn't affect the look.
INSTANTIATE_TEST_SUITE_P(
    Transitions, GlimButtonLookTest,
    testing::Values(
        LookCase{"Normal", {}, "normal", Bevel::None, ""},
        LookCase{"Hover", {S::Enter}, "hover", Bevel::Raised, "E"},
        LookCase{"HoverThenLeave", {S::Enter, S::Leave}, "normal", Bevel::None, "EL"},
        LookCase{"Focus", {S::Focus}, "focus", Bevel::Raised, "F", 2, true},
        LookCase{"FocusThenBlur", {S::Focus, S::Blur}, "normal", Bevel::None, "FX", 2, true},
        LookCase{"FocusWithHover", {S::Focus, S::Enter}, "hover", Bevel::Raised, "FE", 2, true},
        LookCase{"FocusWithHoverThenLeave",
                 {S::Focus, S::Enter, S::Leave},
                 "focus",
                 Bevel::Raised,
                 "FEL",
                 2,
                 true},
        LookCase{"HoverThenFocus", {S::Enter, S::Focus}, "focus", Bevel::Raised, "EF", 2, true},
        LookCase{"HoverFocusLeave",
                 {S::Enter, S::Focus, S::Leave},
                 "focus",
                 Bevel::Raised,
                 "EFL",
                 2,
                 true},
        LookCase{"HoverFocusLeaveBlur",
                 {S::Enter, S::Focus, S::Leave, S::Blur},
                 "normal",
                 Bevel::None,
                 "EFLX",
                 2,
                 true},
        LookCase{"FocusLeavesWhileHovered",
                 {S::Enter, S::Focus, S::Blur},
                 "normal",
                 Bevel::None,
                 "EFX",
                 2,
                 true},
        LookCase{"FocusLeavesWhileHoveredThenLeave",
                 {S::Enter, S::Focus, S::Blur, S::Leave},
                 "normal",
                 Bevel::None,
                 "EFXL",
                 2,
                 true},
        LookCase{"Pressed", {S::Enter, S::Press}, "hover", Bevel::Lowered, "E"},
        LookCase{"Released", {S::Enter, S::Press, S::Release}, "hover", Bevel::Raised, "EC"},
        LookCase{"RightButtonNeverClicks", {S::Enter, S::PressRight}, "hover", Bevel::Lowered, "E"},
        LookCase{"RightButtonReleased",
                 {S::Enter, S::PressRight, S::ReleaseRight},
                 "hover",
                 Bevel::Raised,
                 "E"},
        LookCase{"DraggedOffAndReleased",
                 {S::Enter, S::Press, S::Leave, S::ReleaseOutside},
                 "normal",
                 Bevel::None,
                 "EL"},
        LookCase{"PressTakesTheFocus",
                 {S::Enter, S::Press},
                 "focus",
                 Bevel::Lowered,
                 "EF",
                 2,
                 true,
                 true},
        LookCase{"PressTakesTheFocusThenRelease",
                 {S::Enter, S::Press, S::Release},
                 "focus",
                 Bevel::Raised,
                 "EFC",
                 2,
                 true,
                 true},
        LookCase{"MouseFocusNeedsGetFocus",
                 {S::Enter, S::Press},
                 "hover",
                 Bevel::Lowered,
                 "E",
                 2,
                 false,
                 true},
        LookCase{"BevelZeroHover", {S::Enter}, "hover", Bevel::None, "E", 0},
        LookCase{"BevelZeroPressed", {S::Enter, S::Press}, "hover", Bevel::None, "E", 0},
        LookCase{"BevelZeroFocus", {S::Focus}, "focus", Bevel::None, "F", 0, true},
        LookCase{"Disabled", {S::Disable, S::Enter}, "normal", Bevel::None, ""},
        LookCase{"LeaveOfAnEnterMissedWhileDisabled",
                 {S::Disable, S::Enter, S::Enable, S::Leave},
                 "normal",
                 Bevel::None,
                 ""},
        LookCase{"DisabledUnderThePointerThenLeave",
                 {S::Enter, S::Disable, S::Leave},
                 "normal",
                 Bevel::None,
                 "EL"},
        // No leave comes for a window hidden under the pointer.
        LookCase{"HoverThenWindowHidden",
                 {S::Enter, S::WindowHiddenAndShown},
                 "normal",
                 Bevel::None,
                 "EL"},
        LookCase{"HoverThenHidden", {S::Enter, S::HiddenAndShown}, "normal", Bevel::None, "EL"},
        LookCase{"HoverAgainAfterTheWindowCameBack",
                 {S::Enter, S::WindowHiddenAndShown, S::Enter},
                 "hover",
                 Bevel::Raised,
                 "ELE"},
        LookCase{"WindowHiddenWithNoHoverTellsNothing",
                 {S::Enter, S::Leave, S::WindowHiddenAndShown},
                 "normal",
                 Bevel::None,
                 "EL"},
        // The pointer goes before the focus that hiding moves on.
        LookCase{"FocusedUnderThePointerThenHidden",
                 {S::Focus, S::Enter, S::HiddenAndShown},
                 "normal",
                 Bevel::None,
                 "FELX",
                 2,
                 true}),
    [](const testing::TestParamInfo<LookCase>& param) { return std::string(param.param.name); });

TEST_F(GlimButtonTest, ClickRunsWhileTheBevelIsStillLowered) {
    Bevel atClick = Bevel::None;
    // Replaces the recording handler so that the bevel can be read in the middle of the release.
    // Code run by a click can count on the button still looking pressed; it rises after the
    // handler returns, to Raised because the pointer is over it.
    button->OnBtnClick = [&](TGlimButton*) { atClick = button->Bevel(); };
    SendEnter(*button);
    QTest::mouseClick(button, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(atClick, Bevel::Lowered);
    EXPECT_EQ(button->Bevel(), Bevel::Raised);
}

// As 最小化 does: the click's handler hides the window while the release is still going on.
TEST_F(GlimButtonTest, ClickThatHidesTheWindowLeavesTheButtonFlatAndNormal) {
    button->OnBtnClick = [this](TGlimButton* sender) {
        Record(sender, "C");
        window.hide();
    };
    SendEnter(*button);
    QTest::mouseClick(button, Qt::LeftButton, {}, kInside);
    ASSERT_FALSE(window.isVisible());
    window.show();
    EXPECT_EQ(LookOf(*button), "normal");
    EXPECT_EQ(button->Bevel(), Bevel::None);
    EXPECT_EQ(events, "ECL");
}

// A release clicks if it ends a press made on the button and lies inside it. The first release has
// no press before it. The release outside uses up the press that follows, so the last one, though
// inside, finds nothing left to complete.
TEST_F(GlimButtonTest, ReleaseWithoutPressOnTheButtonDoesNotClick) {
    QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
    QTest::mousePress(button, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(button, Qt::LeftButton, {}, kOutside);
    QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(Clicks(), 0);
}

// The window system's double click reaches the button as press, release, double click,
// release.
TEST_F(GlimButtonTest, DoubleClickClicksOnce) {
    QWindow* screen = window.windowHandle();
    const QPoint over = button->geometry().center();
    PointerComesOver(screen, over);
    QTest::mouseDClick(screen, Qt::LeftButton, {}, over);
    EXPECT_EQ(events, "EC");
    EXPECT_EQ(button->Bevel(), Bevel::Raised);
}

// Sent to the widget, this call delivers the double click event without the press and release that
// normally come first. The event lowers the bevel as a press does but does not prepare a click, so
// the release that follows runs no handler.
TEST_F(GlimButtonTest, DoubleClickEventAloneNeverClicks) {
    QTest::mouseDClick(button, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(button->Bevel(), Bevel::Lowered);
    QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(Clicks(), 0);
}

// Qt holds the pointer-leave of a pressed button back until the release.
TEST_F(GlimButtonTest, DraggedOffTheButtonItEndsFlatWithoutAClick) {
    QWindow* screen = window.windowHandle();
    const QPoint over = button->geometry().center();
    PointerComesOver(screen, over);
    QTest::mousePress(screen, Qt::LeftButton, {}, over);
    QTest::mouseMove(screen, kBesideTheButton);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, kBesideTheButton);
    EXPECT_EQ(events, "EL");
    EXPECT_EQ(button->Bevel(), Bevel::None);
    EXPECT_EQ(LookOf(*button), "normal");
}

// Starts with the focus inside the button. The base setup has to run first, because it makes the
// window active, and GetFocus has to be on before SetFocus, because that is what creates the box
// that takes the focus. The F this causes is dropped at the end, so a test here sees X as its
// first letter when the focus leaves.
class GlimButtonKeyTest : public GlimButtonTest {
protected:
    void SetUp() override {
        GlimButtonTest::SetUp();
        button->SetGetFocus(true);
        button->SetFocus();
        box = QApplication::focusWidget();
        ASSERT_EQ(box, button->FocusBox());
        events.clear();
    }

    void Tap(Qt::Key key) {
        SendKey(box, QEvent::KeyPress, key);
        SendKey(box, QEvent::KeyRelease, key);
    }

    // Owned by the button's side of the widget tree, not by the test. It stays valid when GetFocus
    // is turned off, as the button keeps its box.
    QWidget* box = nullptr;
};

// Each repeat is a release and a press, both flagged as auto-repeat. The flagged release must not
// count as letting go, or holding the key would click three times here. The key-down handler does
// hear the repeats: one real press and three repeated ones make 4.
TEST_F(GlimButtonKeyTest, ReturnHeldDownClicksOnceOnRelease) {
    int keyDowns = 0;
    button->OnKeyDown = [&](TGlimButton*, int&, Qt::KeyboardModifiers) { ++keyDowns; };
    SendKey(box, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(button->Bevel(), Bevel::Lowered);
    for (int i = 0; i < 3; ++i) {
        SendKey(box, QEvent::KeyRelease, Qt::Key_Return, true);
        SendKey(box, QEvent::KeyPress, Qt::Key_Return, true);
        EXPECT_EQ(button->Bevel(), Bevel::Lowered);
    }
    EXPECT_EQ(Clicks(), 0);
    SendKey(box, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(keyDowns, 4);
    EXPECT_EQ(button->Bevel(), Bevel::Raised);
    EXPECT_EQ(LookOf(*button), "focus");
}

// A Return pressed elsewhere and let go here must not click. The bevel is Raised, not None,
// because the button has the focus.
TEST_F(GlimButtonKeyTest, ReturnReleasedWithoutItsPressDoesNothing) {
    SendKey(box, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(button->Bevel(), Bevel::Raised);
}

// Losing the focus forgets the pressed key. If it did not, the release after the focus came back
// would complete a press the user had already abandoned.
TEST_F(GlimButtonKeyTest, ReturnPressedBeforeTheFocusLeftDoesNotClickLater) {
    SendKey(box, QEvent::KeyPress, Qt::Key_Return);
    after->setFocus();
    button->SetFocus();
    SendKey(box, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(button->Bevel(), Bevel::Raised);
}

// The handler gets the key by reference, and the button goes by the value left in it. Setting it
// to 0 hides the press, so the release that follows has nothing to complete.
TEST_F(GlimButtonKeyTest, KeyDownHandlerCanSwallowReturn) {
    button->OnKeyDown = [](TGlimButton*, int& key, Qt::KeyboardModifiers) { key = 0; };
    Tap(Qt::Key_Return);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(button->Bevel(), Bevel::Raised);
}

struct ArrowCase {
    const char* name;
    Qt::Key key;
    bool forward;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class GlimButtonArrowTest : public GlimButtonKeyTest,
                            public testing::WithParamInterface<ArrowCase> {};

// The press alone must leave the focus where it is; the move belongs to the release. Events are
// processed after each key so that a move waiting in the queue would show up in the check right
// after it. Up and Left go to the line edit before the button, Down and Right to the one after it.
TEST_P(GlimButtonArrowTest, ArrowReleaseMovesTheFocusAlongTheTabChain) {
    SendKey(box, QEvent::KeyPress, GetParam().key);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), box);

    SendKey(box, QEvent::KeyRelease, GetParam().key);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), GetParam().forward ? after : before);
    EXPECT_EQ(events, "X");
    EXPECT_EQ(LookOf(*button), "normal");
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, GlimButtonArrowTest,
    testing::Values(ArrowCase{"Up", Qt::Key_Up, false}, ArrowCase{"Left", Qt::Key_Left, false},
                    ArrowCase{"Down", Qt::Key_Down, true}, ArrowCase{"Right", Qt::Key_Right, true}),
    [](const testing::TestParamInfo<ArrowCase>& param) { return std::string(param.param.name); });

// The key-up handler runs before the button acts on the key, so clearing it cancels the action, be
// it a click or a focus move. The list of seen keys proves that the handler was called with the
// original key each time and that the box still had the keys to report.
TEST_F(GlimButtonKeyTest, KeyUpHandlerClearingTheKeyStopsClickAndFocusMove) {
    std::vector<int> seen;
    button->OnKeyUp = [&](TGlimButton*, int& key, Qt::KeyboardModifiers) {
        seen.push_back(key);
        key = 0;
    };
    Tap(Qt::Key_Return);
    Tap(Qt::Key_Down);
    Tap(Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}));
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// The button decides what to do from the key as the handler leaves it. A released Space rewritten
// to Down is therefore treated as an arrow and moves the focus forward.
TEST_F(GlimButtonKeyTest, KeyUpHandlerCanTurnAnotherKeyIntoAFocusMove) {
    button->OnKeyUp = [](TGlimButton*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space)
            key = Qt::Key_Down;
    };
    Tap(Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), after);
}

// Key events on the focus box, and the focus going away and coming back.
enum class KeyStep { SpaceDown, SpaceUp, SpaceRepeat, ReturnDown, ReturnUp, FocusAwayAndBack };

struct SpaceCase {
    const char* name;
    std::vector<KeyStep> steps;
    int clicks;
    Bevel bevel;
};

void PrintTo(const SpaceCase& c, std::ostream* os) {
    *os << c.name;
}

class GlimButtonSpaceTest : public GlimButtonKeyTest,
                            public testing::WithParamInterface<SpaceCase> {
protected:
    void Run(KeyStep step) {
        switch (step) {
        case KeyStep::SpaceDown:
            SendKey(box, QEvent::KeyPress, Qt::Key_Space);
            break;
        case KeyStep::SpaceUp:
            SendKey(box, QEvent::KeyRelease, Qt::Key_Space);
            break;
        // Mirrors what a held key sends, release first and then press, both flagged as
        // auto-repeat.
        case KeyStep::SpaceRepeat:
            SendKey(box, QEvent::KeyRelease, Qt::Key_Space, true);
            SendKey(box, QEvent::KeyPress, Qt::Key_Space, true);
            break;
        case KeyStep::ReturnDown:
            SendKey(box, QEvent::KeyPress, Qt::Key_Return);
            break;
        case KeyStep::ReturnUp:
            SendKey(box, QEvent::KeyRelease, Qt::Key_Return);
            break;
        // Moves the focus out and straight back, which makes the button forget a key that is still
        // down.
        case KeyStep::FocusAwayAndBack:
            after->setFocus();
            button->SetFocus();
            break;
        }
    }
};

TEST_P(GlimButtonSpaceTest, SpacePressesTheButtonAsReturnDoes) {
    for (KeyStep step : GetParam().steps)
        Run(step);
    EXPECT_EQ(Clicks(), GetParam().clicks);
    EXPECT_EQ(button->Bevel(), GetParam().bevel);
    // Holds for all the cases, because the pointer never enters and each one ends with the focus
    // on the button.
    EXPECT_EQ(LookOf(*button), "focus");
}

using K = KeyStep;
// A press is completed by the release of the same key: Space down followed by Return up leaves the
// bevel lowered and clicks nothing, and so does the reverse. With both keys down at once, the two
// releases together give one click, not two.
INSTANTIATE_TEST_SUITE_P(
    Keys, GlimButtonSpaceTest,
    testing::Values(
        SpaceCase{"DownLowersTheBevel", {K::SpaceDown}, 0, Bevel::Lowered},
        SpaceCase{"TapClicks", {K::SpaceDown, K::SpaceUp}, 1, Bevel::Raised},
        SpaceCase{"TwoTapsClickTwice",
                  {K::SpaceDown, K::SpaceUp, K::SpaceDown, K::SpaceUp},
                  2,
                  Bevel::Raised},
        SpaceCase{"HeldDownWaitsForTheRelease",
                  {K::SpaceDown, K::SpaceRepeat, K::SpaceRepeat, K::SpaceRepeat},
                  0,
                  Bevel::Lowered},
        SpaceCase{"HeldDownClicksOnceOnRelease",
                  {K::SpaceDown, K::SpaceRepeat, K::SpaceRepeat, K::SpaceRepeat, K::SpaceUp},
                  1,
                  Bevel::Raised},
        SpaceCase{"ReleasedWithoutItsPress", {K::SpaceUp}, 0, Bevel::Raised},
        SpaceCase{"PressedBeforeTheFocusLeft",
                  {K::SpaceDown, K::FocusAwayAndBack, K::SpaceUp},
                  0,
                  Bevel::Raised},
        SpaceCase{"DownThenReturnUp", {K::SpaceDown, K::ReturnUp}, 0, Bevel::Lowered},
        SpaceCase{"ReturnDownThenSpaceUp", {K::ReturnDown, K::SpaceUp}, 0, Bevel::Lowered},
        SpaceCase{"HeldWithReturnClicksOnce",
                  {K::SpaceDown, K::ReturnDown, K::ReturnUp, K::SpaceUp},
                  1,
                  Bevel::Raised}),
    [](const testing::TestParamInfo<SpaceCase>& param) { return std::string(param.param.name); });

TEST_F(GlimButtonKeyTest, KeyHandlersClearingSpaceStopTheClick) {
    std::vector<int> seenDown;
    button->OnKeyDown = [&](TGlimButton*, int& key, Qt::KeyboardModifiers) {
        seenDown.push_back(key);
    };
    // In this first half the press goes through unchanged, as the recorded key shows, and it is
    // the release that gets cleared.
    button->OnKeyUp = [](TGlimButton*, int& key, Qt::KeyboardModifiers) { key = 0; };
    Tap(Qt::Key_Space);
    EXPECT_EQ(seenDown, std::vector<int>{Qt::Key_Space});
    EXPECT_EQ(Clicks(), 0);

    button->OnKeyUp = nullptr;
    // Taking the focus away and back drops the Space press whose release was swallowed above, so
    // the second half starts with no key down.
    after->setFocus();
    button->SetFocus();
    // Now the press is cleared and the release is left alone. The release must find no press to
    // complete, so the bevel ends where the focus puts it, at Raised.
    button->OnKeyDown = [](TGlimButton*, int& key, Qt::KeyboardModifiers) { key = 0; };
    Tap(Qt::Key_Space);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(button->Bevel(), Bevel::Raised);
}

// While another look is showing, setting the normal colour changes the stored value and not the
// screen. The leave then picks up the new value, not the one that was current when the pointer
// came in.
TEST_F(GlimButtonTest, HojiColorChangedWhileHoveredShowsOnLeave) {
    const QColor red(255, 0, 0);
    SendEnter(*button);
    button->SetHojiColor(red);
    EXPECT_EQ(button->ShownColor(), kHoverGround);
    EXPECT_EQ(button->GetHojiColor(), red);
    SendLeave(*button);
    EXPECT_EQ(button->ShownColor(), red);
    EXPECT_EQ(button->ShownFont(), kNormalFont);
}

TEST_F(GlimButtonTest, HojiLookChangedWhileNormalShowsAtOnce) {
    const CaptionFont small{QFont("Sans", 9), Qt::green};
    button->SetHojiFont(small);
    button->SetHojiColor(Qt::blue);
    EXPECT_EQ(button->ShownFont(), small);
    EXPECT_EQ(button->ShownColor(), QColor(Qt::blue));
}

// Copy reads what the source is showing at that moment. The source is hovered, so its hover font
// and ground become the target's normal look, while the active and focus looks come over as
// stored. Caption and tab stop stay the target's own.
TEST_F(GlimButtonTest, CopyTakesTheHoveredLookAsItsNormalLook) {
    SendEnter(*button);
    button->SetGetFocus(true);
    button->SetCanMouseFocus(true);
    button->SetCaption(QStringLiteral("データ確定"));

    // A local child of the window: it is destroyed when the test body ends, before the window, and
    // takes itself off the window's list of children, so it isn't deleted twice.
    TGlimButton target(&window);
    target.SetCaption(QStringLiteral("削除"));
    target.SetBtnTabStop(false);
    int targetKeyUps = 0;
    int targetExits = 0;
    // The setup gave the source an exit handler, so it is emptied here, and its key-up handler was
    // never set. Both targets' handlers must survive the copy, because a handler the source lacks
    // doesn't erase one the target has.
    button->OnExit = nullptr;
    target.OnExit = [&](TGlimButton*) { ++targetExits; };
    target.OnKeyUp = [&](TGlimButton*, int&, Qt::KeyboardModifiers) { ++targetKeyUps; };
    target.Copy(*button);

    EXPECT_EQ(target.size(), button->size());
    EXPECT_EQ(target.ShownFont(), kHoverFont);
    EXPECT_EQ(target.ShownColor(), kHoverGround);
    EXPECT_EQ(target.GetHojiFont(), kHoverFont);
    EXPECT_EQ(target.GetHojiColor(), kHoverGround);
    EXPECT_EQ(target.GetActiveFont(), kHoverFont);
    EXPECT_EQ(target.GetFocusFont(), kFocusFont);
    EXPECT_EQ(target.GetFocusColor(), kFocusGround);
    EXPECT_EQ(target.GetBtnBevel(), 2);
    EXPECT_TRUE(target.GetGetFocus());
    EXPECT_TRUE(target.GetCanMouseFocus());
    EXPECT_EQ(target.Caption(), QStringLiteral("削除"));
    EXPECT_FALSE(target.GetBtnTabStop());

    int key = 0;
    ASSERT_TRUE(target.OnBtnClick);
    target.OnBtnClick(&target);
    // E came from the source's hover and C from calling the copied handler. That handler records
    // the sender it is given, so the last sender is the target even though the function was first
    // set on the source.
    EXPECT_EQ(events, "EC");
    EXPECT_EQ(senders.back(), &target);
    ASSERT_TRUE(target.OnKeyUp);
    target.OnKeyUp(&target, key, {});
    EXPECT_EQ(targetKeyUps, 1);
    ASSERT_TRUE(target.OnExit);
    target.OnExit(&target);
    EXPECT_EQ(targetExits, 1);
}

TEST_F(GlimButtonTest, FocusBoxComesWithGetFocusAndOnlyHides) {
    EXPECT_EQ(button->FocusBox(), nullptr);
    button->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), button);

    // The tab stop is turned off while there is no box yet, so the button has to remember the
    // setting and apply it when the box is created. Later changes reach the existing box directly.
    button->SetBtnTabStop(false);
    button->SetGetFocus(true);
    QLineEdit* box = button->FocusBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus);
    // The box lies wholly above the top edge of its parent, where it can't be seen. It isn't
    // hidden, because a hidden widget can't hold the focus.
    EXPECT_LT(box->geometry().bottom(), 0);
    button->SetBtnTabStop(true);
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);

    button->SetGetFocus(false);
    // Turning GetFocus off hides the box but keeps the same object, so pointers to it stay valid,
    // and SetFocus goes back to the button itself.
    EXPECT_EQ(button->FocusBox(), box);
    EXPECT_FALSE(box->isVisible());
    button->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), button);
}

// A width below zero is stored as 0, so -3 reads back as 0 and hovering shows no bevel.
TEST_F(GlimButtonTest, NegativeBevelCountsAsNone) {
    button->SetBtnBevel(-3);
    EXPECT_EQ(button->GetBtnBevel(), 0);
    SendEnter(*button);
    EXPECT_EQ(button->Bevel(), Bevel::None);
}

// The window's tab chain runs before, button, after.
TEST_F(GlimButtonTest, StandardLookButtonIsReachedByTabButNotByAClick) {
    ApplyStandardLook(*button, kNormalGround);
    ASSERT_NE(button->FocusBox(), nullptr);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button->FocusBox());
    EXPECT_TRUE(button->HoldsFocus());
    QTest::keyClick(button->FocusBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);

    QTest::mouseClick(button, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_FALSE(button->HoldsFocus());
    EXPECT_EQ(Clicks(), 1);
}

// The button has no parent and is never shown, so the stored values are checked rather than a
// drawing. Hover changes the caption's colour alone, while the focus look drops the bold face and
// takes its colours from the palette, not from the given ground. The size must stay at 89 by 25:
// applying the look doesn't resize the button.
TEST(GlimButtonLook, StandardLookIsWhiteOnTheGroundAndYellowUnderThePointer) {
    TGlimButton button;
    button.resize(89, 25);
    const QColor lilac(128, 128, 255);
    ApplyStandardLook(button, lilac, kSmallCaptionPixelHeight);

    const CaptionFont& normal = button.GetHojiFont();
    // QFont reports the family that was asked for, so this holds on machines where the font isn't
    // installed.
    EXPECT_EQ(normal.font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(normal.font.pixelSize(), 12);
    EXPECT_TRUE(normal.font.bold());
    EXPECT_TRUE(normal.font.underline());
    EXPECT_EQ(normal.color, QColor(Qt::white));
    EXPECT_EQ(button.GetHojiColor(), lilac);
    EXPECT_EQ(button.GetActiveFont().font, normal.font);
    EXPECT_EQ(button.GetActiveFont().color, QColor(Qt::yellow));
    EXPECT_EQ(button.GetActiveColor(), lilac);
    EXPECT_EQ(button.GetFocusFont().font.pixelSize(), 12);
    EXPECT_FALSE(button.GetFocusFont().font.bold());
    EXPECT_EQ(button.GetFocusFont().color, button.palette().color(QPalette::WindowText));
    EXPECT_EQ(button.GetFocusColor(), button.palette().color(QPalette::Button));
    EXPECT_EQ(button.GetBtnBevel(), 2);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.size(), QSize(89, 25));
}

} // namespace
} // namespace pagebell
