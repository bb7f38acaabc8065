/*
 * Checks what a screen reader is told about the program's lists and flat buttons, by asking Qt's
 * accessibility interfaces instead of the widgets. Hear flattens a list into plain values, which
 * the first test compares for the editor, the popup and the install dialog; the second test asks
 * the flat buttons directly. The windows come from the program that EditorFixture runs, and
 * neither test opens the popup or the install dialog to read it.
 */
#include "controls/GlimButton.h"
#include "forms/Install.h"
#include "forms/MainFixture.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"

#include <QAccessible>

#include <gmock/gmock.h>

namespace pagebell::test {
namespace {

using Accessibility = EditorFixture;

// Null when Qt has no interface for the object, so callers check before use. Qt owns the interface
// and keeps it for later queries: it is not to be deleted.
QAccessibleInterface* Reader(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A list as a screen reader finds it: its role and name, then each row's name and state.
struct HeardList {
    QAccessible::Role role;
    QString name;
    QStringList rows;
    std::vector<QAccessible::State> states;
};

// Without an interface the result stays empty with the zero role, so the caller's comparisons fail
// where a null pointer would have crashed the test.
HeardList Hear(QWidget* list) {
    HeardList heard{};
    QAccessibleInterface* reader = Reader(list);
    if (!reader) {
        return heard;
    }
    heard.role = reader->role();
    heard.name = reader->text(QAccessible::Name);
    for (int i = 0; i < reader->childCount(); ++i) {
        QAccessibleInterface* row = reader->child(i);
        // Children that are not rows are passed over, so i can run ahead of the row number. Name
        // and state are added together, which keeps rows and states at the same index.
        if (row->role() != QAccessible::ListItem) {
            continue;
        }
        heard.rows << row->text(QAccessible::Name);
        heard.states.push_back(row->state());
    }
    return heard;
}

TEST_F(Accessibility, ListsTellTheirNameAndEachRowWithItsState) {
    AddGivenTime(QStringLiteral("明日"), "http://a/", "2026/12/18 09:00").SetActive(1);
    Urls().UrlAt(0)->UpdateNextTime();
    AddGivenTime(QStringLiteral("開いた"), "http://b/", "2026/12/16 08:00");
    OpenEditor();
    ClickRow(1);
    const HeardList keys = Hear(Editor().lbUrlList);
    EXPECT_EQ(keys.role, QAccessible::List);
    EXPECT_EQ(keys.name, QStringLiteral("URLリスト"));
    EXPECT_EQ(keys.rows, (QStringList{"明日、12/18 09:00", "開いた、済"}));
    ASSERT_EQ(keys.states.size(), 2u);
    EXPECT_FALSE(keys.states[0].selected);
    EXPECT_TRUE(keys.states[1].selected);

    TfrmPopup& popup = *app->Context().frmPopup;
    // The popup's rows are heard by their key alone, without the time or state that the editor's
    // list adds.
    popup.AddUrl(Urls().UrlAt(0));
    const HeardList waiting = Hear(popup.lbUrlList);
    EXPECT_EQ(waiting.role, QAccessible::List);
    EXPECT_EQ(waiting.name, QStringLiteral("URLリスト"));
    EXPECT_EQ(waiting.rows, (QStringList{"明日"}));

    TKeyListBox& offered = *app->Context().frmInstall->clbUrlList;
    offered.SetCheckable(true);
    offered.AddKey(Cp932(QStringLiteral("ニュース")));
    offered.AddKey(Cp932(QStringLiteral("天気")));
    offered.SetChecked(1, true);
    const HeardList candidates = Hear(&offered);
    EXPECT_EQ(candidates.name, QStringLiteral("URLリスト"));
    EXPECT_EQ(candidates.rows, (QStringList{"ニュース", "天気"}));
    ASSERT_EQ(candidates.states.size(), 2u);
    EXPECT_TRUE(candidates.states[0].checkable);
    EXPECT_FALSE(candidates.states[0].checked);
    EXPECT_TRUE(candidates.states[1].checked);
}

// Every window's flat buttons are heard as buttons, by their caption.
TEST_F(Accessibility, FlatButtonsOfEveryWindowAreButtonsNamedByTheirCaption) {
    OpenEditor();
    TfrmInstall& install = *app->Context().frmInstall;
    TfrmPopup& popup = *app->Context().frmPopup;
    for (TGlimButton* button : {Editor().ybAdd, Editor().ybDel, Editor().ybKaku, Editor().ybEnd,
                                install.ybInstall, install.ybClose, popup.ybClose}) {
        QAccessibleInterface* reader = Reader(button);
        ASSERT_NE(reader, nullptr) << button->Caption().toStdString();
        EXPECT_EQ(reader->role(), QAccessible::Button) << button->Caption().toStdString();
        EXPECT_EQ(reader->text(QAccessible::Name), button->Caption());
        EXPECT_TRUE(reader->state().focusable) << button->Caption().toStdString();
    }
}

} // namespace
} // namespace pagebell::test
