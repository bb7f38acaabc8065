#include "e2e/DesktopSession.h"
#include "e2e/EditorPicture.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <gtest/gtest.h>

#include <optional>

namespace pagebell::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The text inside the interval's unit box, clear of its frame and its arrow; and the right
// part of the key list's first row, where the entry's next time stands.
constexpr QRect kUnitText{352 + 3, 208 + 3, 42, 14};
constexpr QRect kFirstNote{80, 40, 86, 10};

// The saved entry of that key, once url.dat holds it in full.
std::optional<TUrl> SavedEntry(const fs::path& urlDat, const Clock& clock, const char* key) {
    TUrlList saved(clock);
    try {
        saved.LoadUrlFile(urlDat);
    } catch (const StoreError&) {
        return std::nullopt;
    }
    const TUrl* entry = saved.GetUrl(key);
    if (!entry || entry->Kind < 0) {
        return std::nullopt;
    }
    return *entry;
}

// A user who has run the program before (an empty url.dat, so no welcome) adds an entry to
// the editor with the keyboard alone: the mouse only opens the editor from the tray.
TEST(EditorByKeyboard, ANewEntryEveryTwoHoursIsTypedConfirmedAndTheEditorMinimised) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Problem().toStdString();
    SystemClock clock;
    TUrlList(clock).SaveUrlFile(desktop.UrlDat());
    QProcess& program = desktop.StartProgram();
    const QString icon = desktop.WaitForTrayIcon();
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon appeared";
    ASSERT_TRUE(desktop.OpenTrayMenu(icon)) << "the tray menu did not open";
    ASSERT_TRUE(desktop.PressInTrayMenu("u")); // URLの追加(&U)
    const QString editor = desktop.WaitForProgramWindow(QStringLiteral("Pagebell"), 10s);
    ASSERT_FALSE(editor.isEmpty()) << "the editor did not open";
    const QSize size = WindowGeometry(desktop, editor).size();
    const auto inkAt = [&](const QRect& logical) {
        return InkColumns(WindowPicture(desktop, editor), InEditorPicture(logical, size, 1));
    };
    const auto keys = [&](const QStringList& names) {
        desktop.Run("xdotool", QStringList{"key", "--delay", "40"} + names);
    };
    const auto type = [&](const QString& text) {
        desktop.Run("xdotool", {"type", "--delay", "40", text});
    };

    // The key list has the focus; 新規作成 is next to it.
    desktop.Run("xdotool", {"windowfocus", "--sync", editor});
    keys({"Tab", "space"});
    const QString box = desktop.WaitForProgramWindow(QStringLiteral("新規作成"), 10s);
    ASSERT_FALSE(box.isEmpty()) << "Space on 新規作成 asked for no key name";
    desktop.Run("xdotool", {"windowfocus", "--sync", box});
    type("news");
    keys({"Return"});
    ASSERT_TRUE(
        DesktopSession::WaitUntil([&] { return !desktop.ProgramWindows().contains(box); }, 10s))
        << "the key name box stayed open";

    // The new entry's URL box has the focus. After it: URL起動, 有効, 時間の指定, 間隔の指定.
    desktop.Run("xdotool", {"windowfocus", "--sync", editor});
    type("https://example.com/news");
    keys({"Tab", "Tab", "Tab", "Tab", "space", "Tab"});
    type("2");
    // The unit box starts empty: the first Down gives 日, the second 時間, twice as wide.
    keys({"Tab", "Down", "Down"});
    ASSERT_TRUE(DesktopSession::WaitUntil([&] { return inkAt(kUnitText) >= 15; }, 10s))
        << "the unit box does not show 時間";
    desktop.Screenshot("keyboard-editor-filled");
    EXPECT_EQ(inkAt(kFirstNote), 0) << "an entry not confirmed yet shows a next time";

    const double typedAt = clock.Now();
    keys({"Return"});
    std::optional<TUrl> saved;
    ASSERT_TRUE(DesktopSession::WaitUntil(
        [&] { return (saved = SavedEntry(desktop.UrlDat(), clock, "news")).has_value(); }, 10s))
        << "Enter did not confirm the entry into url.dat";
    EXPECT_TRUE(DesktopSession::WaitUntil([&] { return inkAt(kFirstNote) >= 30; }, 10s))
        << "the key list does not show the entry's next time";
    desktop.Screenshot("keyboard-editor-confirmed");
    EXPECT_EQ(saved->Url, "https://example.com/news");
    EXPECT_EQ(saved->Kind, 1);
    EXPECT_EQ(saved->Interval, 2);
    EXPECT_EQ(saved->IntervalType, 1);
    EXPECT_EQ(saved->Active(), 1);
    EXPECT_GE(saved->GetNextTime(), typedAt + 2 * kOneHour - kOneMinute);
    EXPECT_LE(saved->GetNextTime(), clock.Now() + 2 * kOneHour);

    // Nothing is left unconfirmed, so Escape closes the window to the tray without a question.
    keys({"Escape"});
    EXPECT_TRUE(DesktopSession::WaitUntil(
        [&] { return !desktop.VisibleWindows("Pagebell").contains(editor); }, 10s))
        << "Escape did not minimise the editor";
    EXPECT_TRUE(desktop.ProgramWindows().isEmpty()) << "a box came with Escape";
    EXPECT_EQ(program.state(), QProcess::Running);
}

} // namespace
} // namespace pagebell::e2e
