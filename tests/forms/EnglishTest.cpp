// The program on a desktop in another language than Japanese (this suite runs under
// en_US.UTF-8): every text of the windows and the tray menu in English, and whole where it stands.
#include "forms/CutTexts.h"
#include "forms/EntryState.h"
#include "forms/FormStyle.h"
#include "forms/Install.h"
#include "forms/MainFixture.h"
#include "forms/Popup.h"
#include "forms/WhileInstallShown.h"
#include "platform/UiLanguage.h"
#include "translations/JapaneseText.h"

#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>

#include <gmock/gmock.h>

namespace pagebell::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Every text a user can see or hear in the window that is still Japanese.
QStringList JapaneseTexts(QWidget& window) {
    QStringList texts;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren leaves out the window itself, whose title and tips count too.
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // isVisibleTo asks whether a widget would show if the window did, so this also works on a
        // window that is not open. The window itself is exempt: while hidden it would be skipped,
        // and its own texts missed.
        if (widget != &window && !widget->isVisibleTo(&window)) {
            continue;
        }
        QStringList said = {widget->windowTitle(), widget->toolTip(), widget->statusTip(),
                            widget->accessibleName(), widget->accessibleDescription()};
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            said << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            said << button->text();
        } else if (auto* flat = qobject_cast<TGlimButton*>(widget)) {
            said << flat->Caption();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // The whole list is read, not just the chosen item, since the user sees the rest on
            // opening the box.
            for (int i = 0; i < combo->count(); ++i) {
                said << combo->itemText(i);
            }
        }
        for (const QString& text : said) {
            if (HasJapanese(text)) {
                // The object's name goes in front, so that a failure tells which widget still
                // speaks Japanese.
                texts << widget->objectName() + QStringLiteral(": ") + text;
            }
        }
    }
    // The menu bar's and the context menus' items, whether open or not.
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        for (const QAction* action : menu->actions()) {
            for (const QString& text : {menu->title(), action->text(), action->statusTip()}) {
                if (HasJapanese(text)) {
                    texts << QStringLiteral("menu: ") + text;
                }
            }
        }
    }
    return texts;
}

class InEnglish : public EditorFixture {};

// Rests on the environment of the test run. Under a Japanese locale this fails, which explains the
// failures of the tests below it.
TEST_F(InEnglish, TheLocaleChoosesEnglish) {
    EXPECT_EQ(UiLanguageFor(QLocale::system().uiLanguages()), UiLanguage::kEnglish);
}

// English is drawn in the desktop's own face, where a Japanese desktop gets the Japanese faces.
TEST_F(InEnglish, TheWindowsUseTheDesktopsFace) {
    OpenEditor();
    // QFontInfo gives the family really picked for drawing, where QFont gives the one asked for.
    // Comparing picked families holds even when the desktop's font is named by an alias.
    const QString desktopFace = QFontInfo(QGuiApplication::font()).family();
    EXPECT_EQ(QFontInfo(Editor().Label1->font()).family().toStdString(), desktopFace.toStdString());
    EXPECT_EQ(QFontInfo(Editor().ybKaku->ShownFont().font).family().toStdString(),
              desktopFace.toStdString());
    EXPECT_EQ(QFontInfo(PGothic(12)).family().toStdString(), desktopFace.toStdString());
    EXPECT_EQ(QFontInfo(Gothic(15, true)).family().toStdString(), desktopFace.toStdString());
}

// Each kind of schedule shows its own panel: every one of them is looked at.
TEST_F(InEnglish, TheEditorSpeaksEnglishWithEveryTextWhole) {
    AddGivenTime(QStringLiteral("given"), "http://g/", "2027/12/24 19:30:00");
    AddInterval(QStringLiteral("interval"), "http://i/", 2, 1);
    AddPeriodic(QStringLiteral("monthly"), "http://m/", 0, 5, 9, 0);
    TUrl& weekly = AddPeriodic(QStringLiteral("weekly"), "http://w/", kWeeklyPeriod, 0, 9, 0);
    weekly.MaiDay = 0b0010010; // Monday and Thursday
    AddEntry(QStringLiteral("new"), "http://n/");
    OpenEditor();
    TfrmMain& editor = Editor();
    EXPECT_EQ(editor.ybKaku->Caption(), QStringLiteral("Confirm"));
    EXPECT_EQ(editor.ybEnd->Caption(), QStringLiteral("Minimise"));
    // Clicking a row brings up the panel for its kind. The text checks skip hidden widgets, so a
    // panel is looked at only while a row of its kind is chosen. The trace names that row in a
    // failure.
    for (int row = 0; row < editor.lbUrlList->count(); ++row) {
        ClickRow(row);
        SCOPED_TRACE(editor.lbUrlList->TextAt(row).toStdString());
        // CutTexts does not look at line edits, so the year box with its four digits is asked
        // about separately, on the row that has a year to show.
        if (editor.lbUrlList->TextAt(row) == QStringLiteral("given")) {
            EXPECT_EQ(editor.edYear->text(), QStringLiteral("2027"));
            EXPECT_FALSE(ScrollsItsText(*editor.edYear));
        }
        EXPECT_THAT(JapaneseTexts(editor), IsEmpty());
        EXPECT_THAT(CutTexts(editor), IsEmpty());
        // What is heard for a row comes from the list's model and not from a widget, so
        // JapaneseTexts cannot find it.
        EXPECT_FALSE(HasJapanese(
            editor.lbUrlList->model()->index(row, 0).data(Qt::AccessibleTextRole).toString()));
    }
}

TEST_F(InEnglish, ThePopupAndTheInstallDialogSpeakEnglishWithEveryTextWhole) {
    TfrmPopup& popup = *app->Context().frmPopup;
    EXPECT_THAT(JapaneseTexts(popup), IsEmpty());
    EXPECT_THAT(CutTexts(popup), IsEmpty());

    const std::filesystem::path shortcut = paths.FavoritesFolder() / "News.url";
    std::filesystem::create_directories(shortcut.parent_path());
    WriteFile(shortcut, "[InternetShortcut]\r\nURL=http://news.example/\r\n");
    OpenEditor();
    bool looked = false;
    // The callback has to be in place before the click below, because it runs during that call. If
    // the dialog never came up, the checks inside would be passed over in silence; looked turns
    // that into a failure.
    WhileInstallShown user(*app->Context().frmInstall, [&](TfrmInstall& dialog) {
        EXPECT_THAT(JapaneseTexts(dialog), IsEmpty());
        EXPECT_THAT(CutTexts(dialog), IsEmpty());
        looked = true;
    });
    Editor().ybOkiniBtnClick();
    EXPECT_TRUE(looked);
}

// Flattens the menu depth first: an item's own text, then those of its submenu, so one flat list
// can be compared with what the user reads from top to bottom. Separators are left out. Status
// tips are checked on the way and not returned.
QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        texts << action->text();
        EXPECT_FALSE(HasJapanese(action->statusTip())) << action->statusTip().toStdString();
        if (action->menu()) {
            texts << MenuTexts(*action->menu());
        }
    }
    return texts;
}

TEST_F(InEnglish, TheTrayMenuAndTipSpeakEnglish) {
    TUrl& given = AddGivenTime(QStringLiteral("given"), "http://g/", "2026/12/24 19:30:00");
    given.SetActive(1);
    // The next time is set by hand here, so the tip is asked to catch up before it is read. It
    // leaves out the year and the seconds: 2026/12/24 19:30:00 is shown as 12/24 19:30.
    given.SetNextTime(At("2026/12/24 19:30:00"));
    Top().UpdateTrayTip();
    ASSERT_NE(tray.menu, nullptr);
    tray.RightClick();
    EXPECT_THAT(MenuTexts(*tray.menu),
                testing::ElementsAre(QStringLiteral("Open &list"), QStringLiteral("&Event info"),
                                     QStringLiteral("&Start at login"), QStringLiteral("&Create"),
                                     QStringLiteral("&Remove"), QStringLiteral("Add &favourites"),
                                     QStringLiteral("Add &URL"), QStringLiteral("&Quit")));
    EXPECT_EQ(tray.tip, QStringLiteral("Pagebell\nNext: given 12/24 19:30"));
}

// The store's messages come through the same translation as the forms' own.
TEST_F(InEnglish, MessagesOfTheStoreAndOfTheProgramAreEnglish) {
    Stop();
    // A folder standing where the list file belongs can be neither read nor written as a file,
    // whatever rights the user has. The program is stopped before the swap, so that it meets the
    // folder as it starts.
    std::filesystem::remove(UrlDat());
    std::filesystem::create_directory(UrlDat());
    Start();
    // Ends the test here when no message came, since front() of an empty list is undefined.
    ASSERT_FALSE(dialogs.shown.empty());
    const std::string said = dialogs.shown.front().text.toStdString();
    EXPECT_THAT(said, HasSubstr(UrlDat().string()));
    EXPECT_THAT(said, HasSubstr("will not be saved"));
    EXPECT_FALSE(HasJapanese(dialogs.shown.front().text)) << said;
}

} // namespace
} // namespace pagebell::test
