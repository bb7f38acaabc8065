// Hostile addresses through every way an address enters the program (url.dat, the editor,
// install files, info.pb, .url shortcuts) up to a real browser start: each reaches the
// browser as exactly one argument, or is refused with a message; never as an option, never
// as a shell word.
#include "fakes/FakeDialogs.h"
#include "fakes/FakeServices.h"
#include "fakes/TempFolder.h"
#include "forms/Main.h"
#include "platform/IsolatedDesktop.h"
#include "platform/linux/ProcessLauncher.h"
#include "shell/Application.h"
#include "shell/Top.h"
#include "store/CommaText.h"
#include "store/DateTime.h"
#include "store/FavoritesHarvest.h"
#include "store/InstallFile.h"
#include "store/StoreError.h"

#include <QLineEdit>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#ifndef PAGEBELL_OPENER
#error "PAGEBELL_OPENER must name the helper that opens pages"
#endif

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::Field;

const std::string kAfterRefusal = "https://example.com/after-the-refusal";

struct Hostile {
    const char* name;
    std::string url;
};

const Hostile kHostile[] = {
    {"LeadingDash", "--remote-debugging-port=9222"},
    {"BlanksThenDash", "  -new-tab"},
    {"Blanks", "https://example.com/a b  c"},
    {"Quotes", "https://example.com/\"q\"'s'"},
    {"CommandSubstitution", "https://example.com/$(touch PWNED)"},
    {"Backquotes", "https://example.com/`touch PWNED`"},
    {"Semicolon", "https://example.com/;touch PWNED"},
    {"Ampersand", "https://example.com/?a=1&touch PWNED&b=2"},
    {"Pipe", "https://example.com/|touch PWNED"},
    {"Newline", "https://example.com/\ntouch PWNED"},
    {"Nul", "https://example.com/\0 --flag"s},
    {"Long", "https://example.com/" + std::string(100000, 'a')},
    // Over the system's limit for one argument: the start fails and the user is told.
    {"TooLong", "https://example.com/" + std::string(200000, 'a')},
};

enum class Way { kUrlDat, kEditor, kInstallFile, kInfoFile, kShortcut };

const char* Name(Way way) {
    switch (way) {
    case Way::kUrlDat:
        return "UrlDat";
    case Way::kEditor:
        return "Editor";
    case Way::kInstallFile:
        return "InstallFile";
    case Way::kInfoFile:
        return "InfoFile";
    case Way::kShortcut:
        return "Shortcut";
    }
    return "";
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::optional<std::string> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

class ArgumentSafety : public testing::TestWithParam<std::tuple<Way, int>> {
protected:
    void SetUp() override {
        // A shell word run anywhere would land in the working folder.
        previousFolder = fs::current_path();
        fs::current_path(folder.Path());
        // The browser: a desktop entry whose program notes the arguments of each start.
        WriteRecorder(recorder, starts);
        Write(entry, "[Desktop Entry]\nType=Application\nName=Web\nExec=\"" + recorder.string() +
                         "\" %u\n");
    }
    void TearDown() override {
        app.reset();
        fs::current_path(previousFolder);
    }

    void StartProgram() {
        app = std::make_unique<Application>(
            Services{clock, dialogs, launcher, pump, paths, tray, associations});
        app->CreateForms(Controls::Now);
        app->Top()->OnClose = [] {};
        app->Top()->BrowserPath = "\"" + entry.string() + "\"";
    }

    // An entry that is due now, opened by the dispatcher's next tick.
    void OpenByTheDispatcher(TUrl& url) {
        url.Kind = 0;
        url.SetActive(1);
        url.SetNextTime(clock.Now() - 1.0 / 24);
        app->Top()->Timer1Timer();
    }

    // Installs the lines as the install dialog does and lets the dispatcher open the entry.
    void InstallAndOpen(const std::vector<std::string>& lines) {
        StartProgram();
        TUrlList& urls = app->Top()->Urls();
        try {
            urls.LoadSch(lines);
        } catch (const StoreError& error) {
            refusal = error.what(); // the install dialog shows it and installs nothing
            return;
        }
        ASSERT_EQ(urls.Count(), 1);
        OpenByTheDispatcher(*urls.UrlAt(0));
    }

    void Enter(Way way, const std::string& url) {
        const std::string line = JoinCommaText({"key", url, "-1", " ", "0", " "});
        switch (way) {
        case Way::kUrlDat: {
            TUrlList list(clock);
            list.AddKey("key")->Url = url;
            list.SaveUrlFile(paths.DataFolder() / "url.dat");
            StartProgram();
            ASSERT_EQ(app->Top()->Urls().Count(), 1);
            OpenByTheDispatcher(*app->Top()->Urls().UrlAt(0));
            break;
        }
        case Way::kEditor:
            StartProgram();
            app->Context().frmMain->edUrl->setText(QString::fromUtf8(url.data(), url.size()));
            held = app->Context().frmMain->edUrl->text().toStdString(); // as the field took it
            app->Context().frmMain->ybOpenURLBtnClick();
            break;
        case Way::kInstallFile:
            Write(paths.DataFolder() / "test.sch", line + "\r\n");
            InstallAndOpen(SplitInstallLines(*Read(paths.DataFolder() / "test.sch")));
            break;
        case Way::kInfoFile:
            Write(paths.DataFolder() / "info.pb", JoinCommaText({"event", url}) + "\r\n");
            StartProgram();
            app->Context().frmMain->ybWebBtnClick();
            break;
        case Way::kShortcut:
            Write(paths.FavoritesFolder() / "site.url",
                  "[InternetShortcut]\r\nURL=" + url + "\r\n");
            InstallAndOpen(HarvestFavoriteShortcuts(paths.FavoritesFolder()).lines);
            break;
        }
    }

    std::string BrowserPath() const { return "\"" + entry.string() + "\""; }

    // What the browser's start would find; the program's own services stay fakes.
    IsolatedDesktop desktop;
    TempFolder folder;
    fs::path previousFolder;
    fs::path starts = folder.Path() / "starts";
    fs::path recorder = folder.Path() / "browser folder/record";
    fs::path entry = folder.Path() / "applications/web.desktop";
    FakeClock clock{StrToDateTime("2026/12/17 09:00:00").value()};
    FakeDialogs dialogs;
    ProcessLauncher launcher{PAGEBELL_OPENER};
    FakePump pump;
    FakePaths paths{folder.Path() / "tree"};
    FakeTray tray;
    FakeAssociations associations;
    std::unique_ptr<Application> app;
    std::string refusal;
    std::optional<std::string> held;
};

TEST_P(ArgumentSafety, OneArgumentOrARefusalWithAMessage) {
    const auto [way, index] = GetParam();
    const Hostile& hostile = kHostile[index];
    ASSERT_NO_FATAL_FAILURE(Enter(way, hostile.url));
    // Pages open while the program goes on: what became of the address is known once the
    // browser noted a start or the user was told why not.
    RunEventsUntil(
        [&] { return !dialogs.shown.empty() || !refusal.empty() || !RecordedStarts(starts).empty(); },
        std::chrono::seconds(20));

    const bool refused = !dialogs.shown.empty() || !refusal.empty();
    if (refused) {
        EXPECT_TRUE(!refusal.empty() || !dialogs.shown[0].text.isEmpty());
        // A browser started for the refused address would have noted it by the time a
        // harmless address, opened after it the same way, has been noted.
        ASSERT_TRUE(launcher.Open(BrowserPath(), kAfterRefusal).opened);
        EXPECT_THAT(WaitForStarts(starts, 1),
                    ElementsAre(Field(&RecordedStart::arguments, ElementsAre(kAfterRefusal))))
            << "refused, yet the browser started";
    } else {
        const std::vector<RecordedStart> recorded = WaitForStarts(starts, 1);
        ASSERT_EQ(recorded.size(), 1u) << "neither started nor refused";
        ASSERT_EQ(recorded[0].arguments.size(), 1u);
        const std::string& argument = recorded[0].arguments.front();
        EXPECT_NE(argument.rfind('-', 0), 0u) << "an option: " << argument;
        // The whole address, or where a reader's line or text ends at a newline or a zero byte,
        // the part before it.
        // The editor's field may not take all of it; what it shows goes.
        const std::string& sent = held ? *held : hostile.url;
        const std::size_t cut = sent.find_first_of("\n"s + '\0');
        EXPECT_TRUE(argument == sent ||
                    (cut != std::string::npos && argument == sent.substr(0, cut)))
            << argument.substr(0, 200);
    }
    if (hostile.url.find_first_not_of(' ') < hostile.url.size() &&
        hostile.url[hostile.url.find_first_not_of(' ')] == '-') {
        EXPECT_TRUE(refused) << "an address that begins with a dash must be refused";
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "PWNED"));
    EXPECT_FALSE(fs::exists(folder.Path() / "browser folder/PWNED"));
}

INSTANTIATE_TEST_SUITE_P(EveryWayIn, ArgumentSafety,
                         testing::Combine(testing::Values(Way::kUrlDat, Way::kEditor,
                                                          Way::kInstallFile, Way::kInfoFile,
                                                          Way::kShortcut),
                                          testing::Range(0, static_cast<int>(std::size(kHostile)))),
                         [](const testing::TestParamInfo<std::tuple<Way, int>>& row) {
                             return std::string(Name(std::get<0>(row.param))) + "_" +
                                    kHostile[std::get<1>(row.param)].name;
                         });

} // namespace
} // namespace pagebell::test
