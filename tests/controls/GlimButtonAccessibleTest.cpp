/*
 * Checks what a screen reader learns about a TGlimButton, both by querying its accessible
 * interface and by reading the events a recording bridge collected. The button has a separate
 * focus box that takes the keyboard focus, so most checks run against both objects. The fixture
 * shows a real window, puts the focus on a line edit ahead of the button and then empties the
 * shared event list. A test therefore starts from a known focus and sees no events from the setup.
 */
#include "AccessibleEventRecorder.h"

#include "controls/GlimButton.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace pagebell {
namespace {

// In a caption a single & marks the mnemonic letter and && stands for a literal one, which is how
// this caption turns into kName.
const QString kCaption = QStringLiteral("&Save && Close");
const QString kName = QStringLiteral("Save & Close");
const QString kHint = QStringLiteral("Keeps the entry and closes the window");

void SendKey(QWidget* widget, QEvent::Type type, Qt::Key key) {
    // Sent straight to the widget, whichever one has the focus, and without the matching release.
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// What a screen reader was told about one object, in order: the event, and for a state change
// the state; for a focus event, what the focused object called itself.
std::vector<std::string> HeardAbout(const QObject* object) {
    std::vector<std::string> heard;
    for (const HeardEvent& event : HeardEvents()) {
        if (event.object != object)
            continue;
        switch (event.type) {
        case QAccessible::NameChanged:
            heard.push_back("name");
            break;
        case QAccessible::DescriptionChanged:
            heard.push_back("description");
            break;
        case QAccessible::StateChanged:
            // The bits in `changed` say which states flipped and not their new value, so gaining
            // and losing the focus both read "focused changed". An event that carries both bits
            // adds two entries.
            if (event.changed.focused)
                heard.push_back("focused changed");
            if (event.changed.pressed)
                heard.push_back("pressed changed");
            break;
        case QAccessible::Focus:
            // Role and name were recorded when the event arrived, so a later change to the button
            // does not alter them.
            heard.push_back("focus on " +
                            std::string(event.role == QAccessible::Button ? "button " : "other ") +
                            event.name.toStdString());
            break;
        default:
            break;
        }
    }
    return heard;
}

// A window with a line edit before a focusable button and one after it.
class GlimButtonAccessibleTest : public testing::Test {
protected:
    // Order matters at the end: the window must be active before a widget in it can hold the
    // focus, and the event list is cleared last so that showing, captioning and focusing leave no
    // trace in it.
    void SetUp() override {
        window.setGeometry(200, 200, 300, 200);
        before->setGeometry(10, 10, 100, 25);
        button->setGeometry(40, 60, 73, 25);
        after->setGeometry(10, 120, 100, 25);
        button->SetCaption(kCaption);
        button->SetHint(kHint);
        button->SetBtnBevel(2);
        button->SetGetFocus(true);
        // Counts clicks from any source: mouse, keyboard or accessible action.
        button->OnBtnClick = [this](TGlimButton*) { ++clicks; };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        HeardEvents().clear();
    }

    QAccessibleInterface* ButtonInterface() const {
        return QAccessible::queryAccessibleInterface(button);
    }
    QAccessibleInterface* BoxInterface() const {
        return QAccessible::queryAccessibleInterface(button->FocusBox());
    }

    int clicks = 0;
    // Declared before the widgets because their initializers take its address; as their parent it
    // also deletes them. Their order of creation sets the tab order the tabbing test relies on.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TGlimButton* button = new TGlimButton(&window);
    QLineEdit* after = new QLineEdit(&window);
};

// The button and its focus box must answer alike: the reader may be following either.
enum class Asked { Button, FocusBox };

// What is done to the button before its state is read; Run carries it out.
enum class Situation { None, Focus, FocusThenLeave, MousePress, SpaceDown, Disable, NoGetFocus };

// A situation and the four state flags expected after it; `name` becomes part of the test's name.
struct StateCase {
    const char* name;
    Situation situation;
    bool focusable;
    bool focused;
    bool pressed;
    bool disabled;
};

class GlimButtonAccessibleStateTest
    : public GlimButtonAccessibleTest,
      public testing::WithParamInterface<std::tuple<Asked, StateCase>> {
protected:
    // Leaves the button in the middle of the action: the mouse press and the space key have no
    // release here, since the pressed state would be gone after one.
    void Run(Situation situation) {
        switch (situation) {
        case Situation::None:
            break;
        case Situation::Focus:
            button->SetFocus();
            break;
        case Situation::FocusThenLeave:
            button->SetFocus();
            after->setFocus();
            break;
        case Situation::MousePress:
            // The point is in the button's own coordinates, inside its 73 by 25 pixels.
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case Situation::SpaceDown:
            button->SetFocus();
            // The key goes to the focus box, the widget that holds the keyboard focus once
            // SetFocus has run.
            SendKey(button->FocusBox(), QEvent::KeyPress, Qt::Key_Space);
            break;
        case Situation::Disable:
            button->setEnabled(false);
            break;
        case Situation::NoGetFocus:
            button->SetGetFocus(false);
            break;
        }
    }

    // QTest remembers a held mouse button into the next test.
    void TearDown() override { QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-10, -10)); }
};

TEST_P(GlimButtonAccessibleStateTest, AnswersAsAPushButtonInItsState) {
    const auto& [asked, c] = GetParam();
    Run(c.situation);
    // The interface is fetched after Run, and both choices are held to the same expectations.
    QAccessibleInterface* iface = asked == Asked::Button ? ButtonInterface() : BoxInterface();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), kName);
    EXPECT_EQ(iface->text(QAccessible::Description), kHint);
    const QAccessible::State state = iface->state();
    EXPECT_EQ(state.focusable, c.focusable);
    EXPECT_EQ(state.focused, c.focused);
    EXPECT_EQ(state.pressed, c.pressed);
    EXPECT_EQ(state.disabled, c.disabled);
    // A text interface would let a reader present the focus box as an edit field.
    EXPECT_EQ(iface->textInterface(), nullptr);
    // The focus box must not show up as a child of the button, or a reader would come across the
    // same button twice.
    EXPECT_EQ(iface->childCount(), 0);
}

// Two objects times seven situations make 14 tests. PressedByMouse expects no focus, since a mouse
// press leaves it where it was, while PressedBySpace expects both flags because the key needs the
// focus first.
INSTANTIATE_TEST_SUITE_P(
    States, GlimButtonAccessibleStateTest,
    testing::Combine(
        testing::Values(Asked::Button, Asked::FocusBox),
        testing::Values(
            StateCase{"Idle", Situation::None, true, false, false, false},
            StateCase{"Focused", Situation::Focus, true, true, false, false},
            StateCase{"FocusLeft", Situation::FocusThenLeave, true, false, false, false},
            StateCase{"PressedByMouse", Situation::MousePress, true, false, true, false},
            StateCase{"PressedBySpace", Situation::SpaceDown, true, true, true, false},
            StateCase{"Disabled", Situation::Disable, true, false, false, true},
            StateCase{"WithoutGetFocus", Situation::NoGetFocus, false, false, false, false})),
    [](const testing::TestParamInfo<std::tuple<Asked, StateCase>>& param) {
        // Joins the two parts into a name such as "FocusBoxDisabled"; gtest needs these to be
        // unique within the suite.
        return std::string(std::get<0>(param.param) == Asked::Button ? "Button" : "FocusBox") +
               std::get<1>(param.param).name;
    });

class GlimButtonAccessibleActionTest : public GlimButtonAccessibleTest,
                                       public testing::WithParamInterface<Asked> {
protected:
    QAccessibleActionInterface* Actions() const {
        QAccessibleInterface* iface =
            GetParam() == Asked::Button ? ButtonInterface() : BoxInterface();
        // Null when there is no interface, so the test's assertion reports it instead of a crash.
        return iface ? iface->actionInterface() : nullptr;
    }
};

// Runs once through the button and once through its focus box; either way the action must reach
// the same button.
TEST_P(GlimButtonAccessibleActionTest, PressClicksAndSetFocusFocusesWhileEnabled) {
    QAccessibleActionInterface* actions = Actions();
    ASSERT_NE(actions, nullptr);
    // The list is compared in order, with press first.
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                   QAccessibleActionInterface::setFocusAction()}));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    // Pressing through the accessible action must not move the focus out of the line edit.
    EXPECT_EQ(QApplication::focusWidget(), before);
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(QApplication::focusWidget(), button->FocusBox());

    button->setEnabled(false);
    // The same `actions` pointer is asked again, so the list has to follow the button's current
    // state. A press on the disabled button must leave the count at 1.
    EXPECT_TRUE(actions->actionNames().isEmpty());
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Actions, GlimButtonAccessibleActionTest,
                         testing::Values(Asked::Button, Asked::FocusBox),
                         [](const testing::TestParamInfo<Asked>& param) {
                             return std::string(param.param == Asked::Button ? "Button"
                                                                             : "FocusBox");
                         });

// The focus box stands in the button's place: where the reader shows it, and what its
// window answers when asked what has the focus.
TEST_F(GlimButtonAccessibleTest, FocusBoxStandsWhereTheButtonIs) {
    QAccessibleInterface* box = BoxInterface();
    ASSERT_NE(box, nullptr);
    // Rectangles from the interfaces are in screen coordinates, so they can be compared directly;
    // the size check then ties both to the button widget.
    EXPECT_EQ(box->rect(), ButtonInterface()->rect());
    EXPECT_EQ(box->rect().size(), button->size());
    // To a reader the box is a child of the window and not of the button, which agrees with the
    // child count of 0 checked above.
    EXPECT_EQ(box->parent(), QAccessible::queryAccessibleInterface(&window));

    button->SetFocus();
    // Asks from the window downwards, as a reader does to find the focus; the answer must look
    // like the button whichever of the two objects it is.
    QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(&window)->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->role(), QAccessible::Button);
    EXPECT_EQ(focus->text(QAccessible::Name), kName);
}

// A caption and the name expected from it; `label` names the test, as the captions hold characters
// that test names cannot.
struct NameCase {
    const char* label;
    const char* caption;
    const char* name;
};

// gtest finds this overload by the argument's type and prints the label in place of the struct's
// raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class GlimButtonAccessibleNameTest : public GlimButtonAccessibleTest,
                                     public testing::WithParamInterface<NameCase> {};

TEST_P(GlimButtonAccessibleNameTest, NameIsTheCaptionWithoutMnemonicMarkers) {
    // Replaces the caption from SetUp; both texts are read as UTF-8 because one case is Japanese.
    button->SetCaption(QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(ButtonInterface()->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
}

// Markers are read from the left: in "&&&Go" the first two make a literal & and the third marks
// the G, which gives "&Go". A marker at the end has no letter to mark and is dropped.
INSTANTIATE_TEST_SUITE_P(Captions, GlimButtonAccessibleNameTest,
                         testing::Values(NameCase{"WithoutMarkers", "データ確定", "データ確定"},
                                         NameCase{"MarkerFirst", "&Add", "Add"},
                                         NameCase{"MarkerInside", "Sa&ve", "Save"},
                                         NameCase{"DoubledMarker", "A&&B", "A&B"},
                                         NameCase{"MarkerBeforeDoubled", "&&&Go", "&Go"},
                                         NameCase{"MarkerLast", "Close&", "Close"},
                                         NameCase{"Empty", "", ""}),
                         [](const testing::TestParamInfo<NameCase>& param) {
                             return std::string(param.param.label);
                         });

// The caption from SetUp is still in place, so this shows that an explicit accessible name takes
// precedence, and that the focus box picks it up from the button.
TEST_F(GlimButtonAccessibleTest, AccessibleNameSetOnTheButtonWins) {
    button->setAccessibleName(QStringLiteral("Save the entry"));
    EXPECT_EQ(ButtonInterface()->text(QAccessible::Name), QStringLiteral("Save the entry"));
    EXPECT_EQ(BoxInterface()->text(QAccessible::Name), QStringLiteral("Save the entry"));
}

TEST_F(GlimButtonAccessibleTest, TabbingInAnnouncesTheButtonAndNotAnEditField) {
    // Real Tab keys move the focus in and out again, and each assertion makes sure it arrived
    // before the events are judged.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button->FocusBox());
    QTest::keyClick(button->FocusBox(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), after);
    // The first two entries come from entering and the last from leaving. "focus on button" also
    // proves that the box had the button's role and name at the moment of the event.
    EXPECT_EQ(HeardAbout(button->FocusBox()),
              (std::vector<std::string>{"focused changed", "focus on button " + kName.toStdString(),
                                        "focused changed"}));
    // The button reports both state changes but no focus event, so the focus is announced once and
    // not twice.
    EXPECT_EQ(HeardAbout(button), (std::vector<std::string>{"focused changed", "focused changed"}));
}

TEST_F(GlimButtonAccessibleTest, CaptionHintAndPressAreAnnouncedOnButtonAndFocusBox) {
    button->SetCaption(QStringLiteral("Delete"));
    // Setting the same caption again must stay silent: `expected` holds a single "name" for the
    // two calls.
    button->SetCaption(QStringLiteral("Delete"));
    button->SetHint(QStringLiteral("Removes the entry"));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Released inside the button, so it counts as a click; press and release each flip the pressed
    // state, hence the two entries.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    const std::vector<std::string> expected{"name", "description", "pressed changed",
                                            "pressed changed"};
    EXPECT_EQ(HeardAbout(button), expected);
    EXPECT_EQ(HeardAbout(button->FocusBox()), expected);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace pagebell
