/*
 * Works the editor, popup and install windows by key and checks where the focus goes, which
 * command runs and what is stored. The Tab order is read in two ways: for the editor real Tab
 * presses are sent and the focus followed, for the other two windows the focus chain is walked
 * without sending a key. The key tests make a window active before they ask QApplication for its
 * focus widget, because that is null while no window has the focus. Questions are answered from
 * queues filled before the key press.
 */
#include "controls/GlimButton.h"
#include "forms/Install.h"
#include "forms/MainFixture.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gmock/gmock.h>

namespace pagebell::test {
namespace {

// The widgets Tab stops at, from `start` round to it again.
std::vector<QWidget*> TabStops(QWidget* start) {
    // The step comes before the test, so `start` is looked at last and ends the list: from the
    // popup's list the result is its close button, then the list itself.
    std::vector<QWidget*> stops;
    QWidget* at = start;
    do {
        at = at->nextInFocusChain();
        // isVisibleTo() asks whether the widget would show if its window did, so a window that is
        // still hidden gives its stops too.
        if ((at->focusPolicy() & Qt::TabFocus) && at->isEnabled() &&
            at->isVisibleTo(at->window())) {
            stops.push_back(at);
        }
    } while (at != start && stops.size() < 100);
    return stops;
}

// Gives the tests a Tab walk and short ways to the two windows beside the editor.
class Keyboard : public EditorFixture {
protected:
    // The user presses Tab until the focus comes back to where it started.
    std::vector<QWidget*> TabRound(QWidget* start) {
        // Without an active window focusWidget() would be null, and the loop below dereferences
        // it.
        QApplication::setActiveWindow(start->window());
        start->setFocus();
        std::vector<QWidget*> visited;
        // The focus is read anew for each press. Like TabStops, the round ends with `start`; the
        // limit of 100 turns a focus that never returns into a failed comparison instead of an
        // endless loop.
        do {
            PressKey(*QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(QApplication::focusWidget());
        } while (visited.back() != start && visited.size() < 100);
        return visited;
    }
    TfrmPopup& Popup() { return *app->Context().frmPopup; }
    TfrmInstall& Install() { return *app->Context().frmInstall; }
};

TEST_F(Keyboard, TabReachesEveryButtonOfEveryWindowWhereItStands) {
    WriteFile(paths.DataFolder() / "info.pb", "");
    AddGivenTime(QStringLiteral("given"), "http://g/", "2026/12/24 19:30:00");
    OpenEditor();
    // A disabled field is no Tab stop, so an entry is loaded first.
    ClickRow(0);
    TfrmMain& editor = Editor();
    // With the given time chosen, the interval and periodic fields are off.
    const std::vector<QWidget*> editorStops = {editor.ybAdd->FocusBox(),
                                               editor.ybDel->FocusBox(),
                                               editor.ybKeyMod->FocusBox(),
                                               editor.ybOkini->FocusBox(),
                                               editor.ybWeb->FocusBox(),
                                               editor.edUrl,
                                               editor.ybOpenURL->FocusBox(),
                                               editor.cbActive,
                                               editor.rbSitei,
                                               editor.edYear,
                                               editor.edMonth,
                                               editor.edDay,
                                               editor.edHour,
                                               editor.edMin,
                                               editor.rbInterval,
                                               editor.rbMai,
                                               editor.ybKaku->FocusBox(),
                                               editor.ybEnd->FocusBox(),
                                               editor.lbUrlList};
    EXPECT_EQ(TabRound(editor.lbUrlList), editorStops);

    const std::vector<QWidget*> popupStops = {Popup().ybClose->FocusBox(), Popup().lbUrlList};
    // Neither this window nor the install window is shown here, which is why the chain is walked
    // instead of pressing Tab.
    EXPECT_EQ(TabStops(Popup().lbUrlList), popupStops);
    TfrmInstall& install = Install();
    const std::vector<QWidget*> installStops = {
        install.clbUrlList,          install.edOrigin,
        install.mmSetsumei,          install.ybInstall->FocusBox(),
        install.ybClose->FocusBox(), install.edUrl};
    EXPECT_EQ(TabStops(install.edUrl), installStops);
}

TEST_F(Keyboard, SpaceAndEnterPressTheFocusedButton) {
    OpenEditor();
    QApplication::setActiveWindow(&Editor());
    Editor().ybAdd->SetFocus();
    dialogs.inputs.push_back(QString()); // the user leaves the name box empty
    PressKey(*QApplication::focusWidget(), Qt::Key_Return);
    // One question per key press: Return brings the first, Space the second, so neither key
    // presses the button twice.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("新規作成"));
    dialogs.inputs.push_back(QString());
    PressKey(*QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(dialogs.asked.size(), 2u);

    Editor().ybEnd->SetFocus();
    PressKey(*QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(Editor().isVisible());

    TUrl& due = AddGivenTime(QStringLiteral("due"), "http://d/", "2026/12/17 08:00");
    Popup().AddUrl(&due);
    Popup().ShowUrlList();
    ASSERT_TRUE(Popup().isVisible());
    // The popup has to become the active window, or the key would not go to its button.
    QApplication::setActiveWindow(&Popup());
    Popup().ybClose->SetFocus();
    PressKey(*QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(Popup().isVisible());
}

TEST_F(Keyboard, EnterInAFieldConfirmsAndEscapeMinimisesAfterAskingAboutChanges) {
    AddInterval(QStringLiteral("hourly"), "http://old/", 1, 1).SetActive(1);
    OpenEditor();
    ClickRow(0);
    QApplication::setActiveWindow(&Editor());
    Editor().edUrl->setFocus();
    Editor().edUrl->setText(QStringLiteral("http://new/"));
    // Key_Return is the main key and Key_Enter, used below, the one on the keypad; both have to
    // confirm.
    PressKey(*Editor().edUrl, Qt::Key_Return);
    EXPECT_TRUE(Editor().FConfirmed);
    EXPECT_FALSE(Editor().FChanged);
    EXPECT_EQ(Urls().GetUrl("hourly")->Url, "http://new/");

    // A refusal is shown as the button's would be, and the field at fault takes the focus.
    Editor().edInterval->setText(QStringLiteral("0"));
    Editor().edInterval->setFocus();
    PressKey(*Editor().edInterval, Qt::Key_Enter);
    // One message in total also shows that the successful confirm above said nothing.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("間隔を入力してください(1以上)"));

    // Escape asks about the change first; Yes would confirm it, No drops it and the window goes.
    dialogs.answers.push_back(MessageAnswer::No);
    // Sent to whichever widget the refusal left focused, so Escape has to work from there.
    PressKey(*QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].caption, QStringLiteral("データ移動"));
    EXPECT_FALSE(Editor().isVisible());
    // The refused 0 was dropped with the change, and the stored interval is still 1.
    EXPECT_EQ(Urls().GetUrl("hourly")->Interval, 1);
}

// Nothing is chosen when the editor opens; the first key is then one press of Down (or Home,
// Up or Space) away, and Down goes on from there.
TEST_F(Keyboard, FirstArrowInTheKeyListChoosesTheFirstKey) {
    for (const Qt::Key first : {Qt::Key_Down, Qt::Key_Home, Qt::Key_Up, Qt::Key_Space}) {
        SCOPED_TRACE(first);
        // The entries outlive a pass, so they are added in the first one; later passes open the
        // editor again and must start without a chosen row.
        if (Urls().Count() == 0) {
            AddInterval(QStringLiteral("first"), "http://1/", 1, 1);
            AddInterval(QStringLiteral("second"), "http://2/", 1, 1);
        }
        OpenEditor();
        QApplication::setActiveWindow(&Editor());
        Editor().lbUrlList->setFocus();
        ASSERT_EQ(SelectedRow(), -1);
        PressKey(*Editor().lbUrlList, first);
        EXPECT_EQ(SelectedRow(), 0);
        EXPECT_EQ(Editor().edUrl->text(), QStringLiteral("http://1/"));
        // From row 0 Down must reach row 1, which shows that the first key set the current row and
        // not just the highlight.
        PressKey(*Editor().lbUrlList, Qt::Key_Down);
        EXPECT_EQ(SelectedRow(), 1);
        EXPECT_EQ(Editor().edUrl->text(), QStringLiteral("http://2/"));
    }
}

} // namespace
} // namespace pagebell::test
