/*
 * Runs the editor preview as a separate process on a DesktopSession's screen and checks its
 * window's size and place, and the status bar hint in two languages. Preview hands the session's
 * environment to the process and gathers what it prints; the tests wait for those printed lines
 * before they look at the screen. The session's variables must be set before a Preview is made,
 * since the process starts in its constructor.
 */
#include "e2e/DesktopSession.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#ifndef EDITOR_PREVIEW
#error "EDITOR_PREVIEW must name the editor preview program"
#endif

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

// The defaults stand for a window that was not found: zero size and a position off the screen, so
// the checks on width and place fail instead of passing by chance.
struct Placement {
    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
};

Placement PlacementOf(DesktopSession& desktop, const QString& window) {
    const QString geometry = desktop.Run("xdotool", {"getwindowgeometry", window});
    // xdotool prints position and geometry on separate lines, so the dot has to match line breaks
    // too. The digits allow no minus sign: a window left of or above the screen gives the default
    // Placement.
    const QRegularExpressionMatch match =
        QRegularExpression(R"(Position: (\d+),(\d+).*Geometry: (\d+)x(\d+))",
                           QRegularExpression::DotMatchesEverythingOption)
            .match(geometry);
    if (!match.hasMatch()) {
        return {};
    }
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
            match.captured(4).toInt()};
}

// Starts the preview with the entry of one row chosen and waits until it prints `until`.
class Preview {
public:
    Preview(DesktopSession& desktop, const QStringList& arguments) {
        process_.setProcessEnvironment(desktop.Environment());
        process_.start(EDITOR_PREVIEW, arguments);
        process_.waitForStarted(5000);
    }
    // Waits for the exit so that, in a loop over several previews, the next one does not find the
    // window of the one before.
    ~Preview() {
        process_.terminate();
        WaitForExit(process_, 10s);
    }
    bool WaitFor(const QString& text) {
        return DesktopSession::WaitUntil(
            [&] {
                // Each read empties the process's buffer, so the text is collected: a line that
                // arrived during an earlier wait is still found by a later one.
                printed_ += QString::fromUtf8(process_.readAllStandardOutput());
                return printed_.contains(text);
            },
            20s);
    }
    const QString& Printed() const { return printed_; }
    QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }

private:
    QProcess process_;
    QString printed_;
};

TEST(EditorScreenshot, OneEntryOfEachKind) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        Preview preview(desktop, {QString::number(kind)});
        ASSERT_TRUE(preview.WaitFor("editor shown")) << preview.Errors().toStdString();
        const QString window = desktop.WaitForWindow("Pagebell", 5s);
        ASSERT_FALSE(window.isEmpty()) << "no window titled Pagebell";
        const auto shot = desktop.Screenshot(QString("editor-kind%1").arg(kind));
        ASSERT_TRUE(std::filesystem::exists(shot));
        EXPECT_GT(std::filesystem::file_size(shot), 1000u);

        // No window manager here, so no frame: the menu bar above a client area of 621 x 435,
        // in the middle of the 1024 x 768 screen.
        const Placement placed = PlacementOf(desktop, window);
        EXPECT_EQ(placed.width, 621);
        EXPECT_GT(placed.height, 435);
        EXPECT_LT(placed.height, 435 + 40);
        // Whole-number division, as for the height below: (1024 - 621) / 2 is 201, with the odd
        // pixel left on the right.
        EXPECT_EQ(placed.x, (1024 - placed.width) / 2);
        EXPECT_EQ(placed.y, (768 - placed.height) / 2);
    }
}

// On a Japanese and on an English desktop.
TEST(EditorScreenshot, StatusBarShowsTheHintUnderThePointer) {
    const struct {
        const char* lang;
        const char* hint;
        const char* picture;
    } languages[] = {
        {"ja_JP.UTF-8",
         "status bar: 入力したデータを確定します。これを押さないと登録したことになりません。",
         "editor-hint"},
        {"en_US.UTF-8",
         "status bar: Confirms the entry as you entered it. Until you press this, nothing is kept.",
         "editor-en"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.lang);
        DesktopSession desktop;
        ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
        desktop.SetEnv("LANG", language.lang);
        Preview preview(desktop, {"2", "hover"});
        ASSERT_TRUE(preview.WaitFor("editor shown")) << preview.Errors().toStdString();
        // The result is kept and checked only after the screenshot, so that a picture exists even
        // when no hint came. The prefix is the same in both languages; the text after it is
        // compared below.
        const bool hinted = preview.WaitFor("status bar: ");
        desktop.Screenshot(language.picture);
        ASSERT_TRUE(hinted) << preview.Printed().toStdString();
        EXPECT_TRUE(preview.Printed().contains(QString::fromUtf8(language.hint)))
            << preview.Printed().toStdString();
    }
}

} // namespace
} // namespace pagebell::e2e
