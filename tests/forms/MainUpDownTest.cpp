/*
 * Tests how the TUpDown arrows work together with the line edit they are associated with, using
 * bare widgets instead of the whole editor. A step starts from the number in the box, or from the
 * control's own position when the text is no number, and the result is held within the range and
 * written to both.
 */
#include "forms/MainFixture.h"

#include <QLineEdit>

namespace pagebell::test {
namespace {

struct StepCase {
    const char* text;
    int position; // where the arrows start when the text is no number
    bool up;
    const char* shown;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" " << (c.up ? "up" : "down");
}

class EditorUpDownStep : public testing::TestWithParam<StepCase> {};

TEST_P(EditorUpDownStep, StepsTheNumberInItsBoxWithinTheRange) {
    const StepCase& c = GetParam();
    QWidget parent;
    auto* box = new QLineEdit(&parent);
    auto* upDown = new TUpDown(&parent);
    upDown->setGeometry(0, 0, 16, 20);
    upDown->SetRange(1, 12);
    upDown->SetAssociate(box);
    // The position is set before the text, and a number in the box overrides it: with "5" and
    // position 1, up gives 6, not 2. With an empty box and position 3, up gives 4.
    upDown->SetPosition(c.position);
    box->setText(c.text);

    // The control is 20 pixels high, so y = 2 falls on the upper arrow and y = 17 on the lower
    // one.
    Click(*upDown, c.up ? QPoint(8, 2) : QPoint(8, 17));

    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(upDown->Position(), box->text().toInt());
}

INSTANTIATE_TEST_SUITE_P(Texts, EditorUpDownStep,
                         testing::Values(StepCase{"5", 1, true, "6"}, StepCase{"5", 1, false, "4"},
                                         StepCase{"12", 1, true, "12"}, // no wrapping
                                         StepCase{"1", 12, false, "1"},
                                         StepCase{"0", 5, true, "1"}, // back into the range
                                         StepCase{"1899", 5, false, "12"},
                                         StepCase{"", 3, true, "4"}, // from the position
                                         StepCase{"abc", 3, false, "2"},
                                         StepCase{"07", 1, true, "8"})); // no leading zero

// Setting the position clamps it without writing to the box: 1899 and 0 both become 1999, while
// the text keeps its 1899.
TEST(EditorUpDown, PositionStaysInRangeAndLeavesTheTextAlone) {
    QLineEdit box;
    TUpDown upDown;
    upDown.SetRange(1999, 2050);
    upDown.SetAssociate(&box);
    box.setText("1899");
    upDown.SetPosition(1899);
    EXPECT_EQ(upDown.Position(), 1999);
    EXPECT_EQ(box.text(), "1899");
    upDown.SetPosition(0);
    EXPECT_EQ(upDown.Position(), 1999);
}

TEST(EditorUpDown, ArrowKeysInTheBoxStepToo) {
    QLineEdit box;
    TUpDown upDown;
    upDown.SetRange(0, 59);
    upDown.SetAssociate(&box);
    box.setText("58");
    // The keys go to the box, not to the arrows. The second Up stays at the limit of 59, so a
    // single Down gives 58 again.
    PressKey(box, Qt::Key_Up);
    PressKey(box, Qt::Key_Up);
    EXPECT_EQ(box.text(), "59");
    PressKey(box, Qt::Key_Down);
    EXPECT_EQ(box.text(), "58");
}

TEST(EditorUpDown, DisabledArrowsDoNothing) {
    QWidget parent;
    auto* box = new QLineEdit(&parent);
    auto* upDown = new TUpDown(&parent);
    upDown->setGeometry(0, 0, 16, 20);
    upDown->SetRange(0, 23);
    upDown->SetAssociate(box);
    box->setText("5");
    // Disabling the parent disables both children, so the key press must leave the 5 alone.
    parent.setEnabled(false);
    PressKey(*box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "5");
}

} // namespace
} // namespace pagebell::test
