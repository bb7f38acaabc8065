// Runs with its own main: the suite's one QApplication is the guarded one under test.
#include "shell/GuardedApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace pagebell {
namespace {

// Points at the application on main's stack; main sets it before the tests run, so the test body
// can use it without a null check.
GuardedApplication* guarded = nullptr;

TEST(GuardedApplication, ExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
    QStringList shown;
    guarded->ShowException = [&shown](const QString& text) { shown << text; };
    bool laterHandlerRan = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("ファイルを保存できません"); });
    // An int carries no message text, so the handler is expected to report the generic
    // unknown-error string.
    QTimer::singleShot(0, [] { throw 42; });
    // Due after both throwing timers; its quit() ends exec(), and the flag shows the loop outlived
    // the exceptions.
    QTimer::singleShot(10, [&] {
        laterHandlerRan = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(laterHandlerRan);
    EXPECT_EQ(shown, (QStringList{"ファイルを保存できません", "不明なエラーが発生しました。"}));
}

} // namespace
} // namespace pagebell

int main(int argc, char** argv) {
    // Must precede the application's construction, which picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pagebell::GuardedApplication app(argc, argv);
    pagebell::guarded = &app;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
