#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pagebell {
namespace {

QPushButton* ButtonLabelled(QWidget* box, const QString& text) {
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// The program's icon stands in: every box carries the icon it is given.
const QIcon& ProgramIcon() {
    static const QIcon icon = [] {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        return QIcon(red);
    }();
    return icon;
}

// Acts on the modal box once it is up, as the user would. A failed assertion inside `act`
// has already failed the test but leaves its button unpressed: the box is then closed here,
// so that the test ends instead of waiting for ever in the box's event loop.
void WhenBoxOpens(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            ADD_FAILURE() << "no box is open";
            return;
        }
        act(box);
        if (box->isVisible()) {
            box->close();
        }
    });
}

// An input box whose script fails an assertion before it presses a button.
void FailInsideTheBox() {
    QtDialogs dialogs(ProgramIcon());
    WhenBoxOpens([](QWidget* box) {
        ASSERT_EQ(box->windowTitle(), "another caption") << "inside the box";
        ButtonLabelled(box, "OK")->click();
    });
    dialogs.InputBox("新規作成", "prompt", "");
}

TEST(QtDialogs, InputBoxKeeps255CharactersAndGivesTheInitialTextOnCancel) {
    QtDialogs dialogs(ProgramIcon());
    QStringList buttons;
    WhenBoxOpens([&](QWidget* box) {
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            buttons << button->text();
        }
        EXPECT_EQ(box->windowIcon().cacheKey(), ProgramIcon().cacheKey());
        box->findChild<QLineEdit*>()->setText(QString(300, u'あ'));
        ButtonLabelled(box, "OK")->click();
    });
    EXPECT_EQ(dialogs.InputBox("新規作成", "URL識別用の文字を入力してください。", ""),
              QString(255, u'あ'));
    EXPECT_TRUE(buttons.contains("OK"));
    EXPECT_TRUE(buttons.contains("キャンセル"));

    WhenBoxOpens([](QWidget* box) {
        box->findChild<QLineEdit*>()->setText("typed, then cancelled");
        ButtonLabelled(box, "キャンセル")->click();
    });
    EXPECT_EQ(dialogs.InputBox("新規作成", "prompt", "old key"), "old key");
}

TEST(QtDialogs, FailedAssertionInsideTheBoxFailsTheTestInsteadOfHangingIt) {
    EXPECT_FATAL_FAILURE(FailInsideTheBox(), "inside the box");
}

TEST(QtDialogs, QuestionAnswersWithTheButtonPressed) {
    QtDialogs dialogs(ProgramIcon());
    WhenBoxOpens([](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "削除");
        EXPECT_EQ(box->windowIcon().cacheKey(), ProgramIcon().cacheKey());
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Information);
        ButtonLabelled(box, "はい(&Y)")->click();
    });
    EXPECT_EQ(dialogs.MessageBox("削除してもよろしいですか？", "削除", MessageIcon::Information,
                                 MessageButtons::YesNo),
              MessageAnswer::Yes);
    WhenBoxOpens([](QWidget* box) { ButtonLabelled(box, "いいえ(&N)")->click(); });
    EXPECT_EQ(dialogs.MessageBox("削除してもよろしいですか？", "削除", MessageIcon::Information,
                                 MessageButtons::YesNo),
              MessageAnswer::No);
    WhenBoxOpens([](QWidget* box) {
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Critical);
        ButtonLabelled(box, "OK")->click();
    });
    EXPECT_EQ(
        dialogs.MessageBox("URLを入力してください", "確定", MessageIcon::Error, MessageButtons::Ok),
        MessageAnswer::Ok);
}

// A box belongs to the window the user works in, so that the desktop gives the keyboard back
// to that window when the box closes; with no window of the program active it has no owner.
TEST(QtDialogs, ABoxBelongsToTheActiveWindow) {
    QtDialogs dialogs(ProgramIcon());
    QWidget window;
    window.show();
    const auto activate = [&window] {
        window.activateWindow();
        for (int spins = 0; spins < 100 && QApplication::activeWindow() != &window; ++spins) {
            QApplication::processEvents();
        }
        return QApplication::activeWindow() == &window;
    };
    ASSERT_TRUE(activate());
    WhenBoxOpens([&window](QWidget* box) {
        EXPECT_EQ(box->parentWidget(), &window);
        EXPECT_TRUE(box->isWindow());
        ButtonLabelled(box, "OK")->click();
    });
    dialogs.MessageBox("URLを入力してください", "確定", MessageIcon::Error, MessageButtons::Ok);
    ASSERT_TRUE(activate());
    WhenBoxOpens([&window](QWidget* box) {
        EXPECT_EQ(box->parentWidget(), &window);
        box->close();
    });
    dialogs.InputBox("新規作成", "キー名", "news");

    window.hide();
    WhenBoxOpens([](QWidget* box) {
        EXPECT_EQ(box->parentWidget(), nullptr);
        ButtonLabelled(box, "OK")->click();
    });
    dialogs.MessageBox("URLを入力してください", "確定", MessageIcon::Error, MessageButtons::Ok);
}

} // namespace
} // namespace pagebell

namespace pagebell {
namespace {

std::vector<QMessageBox*> ShownBoxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// A notice returns at once and leaves its box up; the same kind again takes over that box,
// another kind gets one of its own, and a box closed by the user is made anew next time.
TEST(QtDialogs, NoticesDoNotWaitAndKeepOneBoxPerKind) {
    {
        QtDialogs dialogs(ProgramIcon());
        dialogs.Notify(NoticeKind::SaveFailed, "first failure", "Pagebell");
        dialogs.Notify(NoticeKind::SaveFailed, "second failure", "Pagebell");
        std::vector<QMessageBox*> boxes = ShownBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->text(), "second failure");
        EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
        EXPECT_EQ(boxes[0]->windowIcon().cacheKey(), ProgramIcon().cacheKey());

        dialogs.Notify(NoticeKind::LaunchFailed, "not opened", "Pagebell");
        EXPECT_EQ(ShownBoxes().size(), 2u);

        boxes[0]->close();
        QApplication::processEvents();
        dialogs.Notify(NoticeKind::SaveFailed, "third failure", "Pagebell");
        boxes = ShownBoxes();
        ASSERT_EQ(boxes.size(), 2u);
    }
    QApplication::processEvents();
    EXPECT_TRUE(ShownBoxes().empty()) << "the boxes end with the dialogs";
}

} // namespace
} // namespace pagebell
