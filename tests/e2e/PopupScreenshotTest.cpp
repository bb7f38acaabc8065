#include "e2e/DesktopSession.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#ifndef POPUP_PREVIEW
#error "POPUP_PREVIEW must name the popup preview program"
#endif

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;

// The window's position and size as the X server has them, e.g. "719,28 255x295".
QString PlacementOf(DesktopSession& desktop, const QString& window) {
    const QString geometry = desktop.Run("xdotool", {"getwindowgeometry", window});
    const QRegularExpressionMatch match =
        QRegularExpression(R"(Position: (\d+,\d+).*Geometry: (\d+x\d+))",
                           QRegularExpression::DotMatchesEverythingOption)
            .match(geometry);
    return match.hasMatch() ? match.captured(1) + " " + match.captured(2) : geometry;
}

// The popup among the preview's windows (its tooltip is one too), told by its title. The
// title is compared here rather than by xdotool's pattern, which fails on Japanese text
// when the session's locale is missing from the machine.
QString PopupWindow(DesktopSession& desktop, const QString& title) {
    QString found;
    DesktopSession::WaitUntil(
        [&] {
            const QStringList ids =
                desktop.Run("xdotool", {"search", "--onlyvisible", "--classname", "popup_preview"})
                    .split('\n', Qt::SkipEmptyParts);
            for (const QString& id : ids) {
                if (desktop.Run("xdotool", {"getwindowname", id}).startsWith(title)) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        5s);
    return found;
}

// The same popup on a Japanese and on an English desktop.
struct Language {
    const char* lang;
    QString title;
    QString details; // the tooltip of the second row
    const char* picture;
};

class PopupScreenshot : public testing::TestWithParam<Language> {};

TEST_P(PopupScreenshot, ThreeItemsWithTheSecondRowsDetails) {
    const Language& language = GetParam();
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    desktop.SetEnv("LANG", language.lang);
    QProcess preview; // killed on the way out, should an assertion end the test early
    preview.setProcessEnvironment(desktop.Environment());
    preview.start(POPUP_PREVIEW, {});
    ASSERT_TRUE(preview.waitForStarted(5000)) << preview.errorString().toStdString();

    QString printed;
    const bool tooltipShown = DesktopSession::WaitUntil(
        [&] {
            printed += QString::fromUtf8(preview.readAllStandardOutput());
            return printed.contains("tooltip shown");
        },
        20s);
    const QString window = PopupWindow(desktop, language.title);
    const auto shot = desktop.Screenshot(language.picture);
    const QString placement = window.isEmpty() ? QString() : PlacementOf(desktop, window);

    preview.terminate();
    EXPECT_TRUE(WaitForExit(preview, 10s));

    EXPECT_TRUE(tooltipShown) << printed.toStdString()
                              << preview.readAllStandardError().toStdString();
    EXPECT_TRUE(printed.contains(language.details)) << printed.toStdString();
    ASSERT_FALSE(window.isEmpty()) << "no window titled " << language.title.toStdString();
    // No window manager here, so no frame: 1024 - 255 - 50 across, grown up to 28 and 295 tall.
    EXPECT_EQ(placement.toStdString(), "719,28 255x295");
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PopupScreenshot,
    testing::Values(Language{"ja_JP.UTF-8", "URLリスト",
                             "タイトル：天気予報\nURL：https://weather.example.jp/tokyo\n"
                             "指定時間：2026/12/17 08:45:00",
                             "popup"},
                    Language{"en_US.UTF-8", "URL list",
                             "Title: 天気予報\nURL: https://weather.example.jp/tokyo\n"
                             "Time: 2026/12/17 08:45:00",
                             "popup-en"}),
    [](const testing::TestParamInfo<Language>& param) {
        return param.index == 0 ? std::string("Japanese") : std::string("English");
    });

} // namespace
} // namespace pagebell::e2e
