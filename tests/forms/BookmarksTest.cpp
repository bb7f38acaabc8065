/*
 * Tests how browser bookmarks become rows of the install dialog. The first group calls
 * AddBookmarkLines directly on a harvest and checks lines, renamed names, problems and origins.
 * The second runs the editor's favourites command on fake services, with a lambda acting as the
 * user while the dialog is shown, and then checks the install file, the message boxes and the URL
 * list. Fake data must be in place before the command, because the harvest is collected once,
 * before the dialog opens.
 */
#include "controls/GlimButton.h"
#include "forms/BookmarkLines.h"
#include "forms/Install.h"
#include "forms/MainFixture.h"
#include "forms/WhileInstallShown.h"
#include "store/CommaText.h"

#include <QLineEdit>

#include <gmock/gmock.h>

namespace pagebell::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Builds the expected line with JoinCommaText, so a key such as "Blog, News" gets the same quoting
// here as in the harvest. The fixed fields are what an entry without a schedule carries.
std::string Line(const std::string& key, const std::string& url) {
    return JoinCommaText({key, url, "-1", " ", "0", " "});
}

// What each bookmark becomes in the install file, after a Favorites folder that holds one
// shortcut.
TEST(BookmarkLines, EachBookmarkBecomesOneInstallLineWithAKeyNameCp932CanHold) {
    // Longer than a key name may be: the expected result keeps 254 letters and adds the two-byte
    // CP932 ellipsis, 256 bytes in all.
    const std::string longTitle(300, 'x');
    const struct {
        const char* name;
        Bookmark bookmark;
        // Holds CP932 bytes, not UTF-8, since that is how the harvest's lines are encoded.
        std::optional<std::string> key; // none: not offered
        // True only where a character was replaced by "?". Shortening a title or falling back to
        // the host does not count as renaming.
        bool renamed;
    } cases[] = {
        {"title", {"Example", "https://example.com/"}, "Example", false},
        {"Japanese title", {"天気", "https://weather.example/"}, "\x93\x56\x8b\x43", false},
        {"no title: the host", {"", "https://host.example/a/b"}, "host.example", false},
        {"blank title: the host", {" \t ", "https://blank.example/"}, "blank.example", false},
        {"IDN host in CP932", {"", "https://xn--wgv71a.jp/"}, "\x93\xfa\x96\x7b.jp", false},
        {"blanks around", {"  Padded  ", "https://padded.example/"}, "Padded", false},
        {"not in CP932", {"Crème 😀", "https://creme.example/"}, "Cr?me ?", true},
        {"control character", {"line\nbreak", "https://break.example/"}, "line?break", true},
        {"too long",
         {longTitle, "https://long.example/"},
         longTitle.substr(0, 254) + "\x81\x63",
         false},
        {"the shortcut's address again",
         {"Again", "https://shortcut.example/"},
         std::nullopt,
         false},
        {"the same, in other letter case",
         {"Again", "HTTPS://Shortcut.EXAMPLE"},
         std::nullopt,
         false},
        {"the same with a port", {"Port", "https://shortcut.example:8443/"}, "Port", false},
        {"the same, its path in other letter case",
         {"Path", "https://shortcut.example/A"},
         "Path",
         false},
        {"comma and blank", {"Blog, News", "https://blog.example/?a=1,2"}, "Blog, News", false},
    };
    // Every case starts from a new harvest with one shortcut line, so index 1 can only be the
    // bookmark and no case sees another's addresses.
    for (const auto& c : cases) {
        FavoritesHarvest harvest;
        harvest.lines = {Line("Shortcut", "https://shortcut.example/")};
        AddBookmarkLines(harvest, BookmarkHarvest{{c.bookmark}, {}});
        // A bookmark of an address already offered adds no line. Scheme and host compare without
        // regard to case and a missing final slash does not matter, but a different port or path
        // case makes another address.
        if (!c.key) {
            EXPECT_EQ(harvest.lines.size(), 1u) << c.name;
            continue;
        }
        // Stops here on a wrong count, because the next check reads index 1.
        ASSERT_EQ(harvest.lines.size(), 2u) << c.name;
        EXPECT_EQ(harvest.lines[1], Line(*c.key, c.bookmark.url)) << c.name;
        EXPECT_EQ(harvest.renamed.size(), c.renamed ? 1u : 0u) << c.name;
    }
}

// The first bookmark of an address wins, here Firefox's, and the later Chromium one is dropped
// together with its origin. Problems are appended after those the harvest already held.
TEST(BookmarkLines, AnAddressInTwoBrowsersIsOfferedOnceAndProblemsAreKept) {
    FavoritesHarvest harvest;
    harvest.problems = {"folder"};
    AddBookmarkLines(harvest,
                     BookmarkHarvest{{{"Firefox", "https://same.example/", "Firefox（a.default）"},
                                      {"Other", "https://other.example/", "Chromium（Default）"},
                                      {"Chromium", "https://same.example/", "Chromium（Default）"}},
                                     {"profile"}});
    EXPECT_THAT(harvest.lines, ElementsAre(Line("Firefox", "https://same.example/"),
                                           Line("Other", "https://other.example/")));
    EXPECT_THAT(harvest.problems, ElementsAre("folder", "profile"));
    // Origins run parallel to the lines: the dropped third bookmark must leave no third origin
    // behind.
    ASSERT_EQ(harvest.origins.size(), 2u);
    EXPECT_EQ(harvest.origins[0].where, "Firefox（a.default）");
    EXPECT_EQ(harvest.origins[1].where, "Chromium（Default）");
}

// A line that came without an origin does not shift the bookmarks' origins onto other lines.
TEST(BookmarkLines, EachBookmarkOriginStaysBesideItsLine) {
    FavoritesHarvest harvest;
    harvest.lines = {Line("Shortcut", "https://shortcut.example/"),
                     Line("Another", "https://another.example/")};
    // Two lines but only one origin. The gap at index 1 has to be filled before the bookmark is
    // added, or its origin would land at index 1 instead of 2.
    harvest.origins = {{HarvestOrigin::Kind::kFavoritesFolder, "Shortcut.url"}};
    AddBookmarkLines(harvest,
                     BookmarkHarvest{{{"Page", "https://page.example/", "Firefox（p）"}}, {}});
    ASSERT_EQ(harvest.origins.size(), harvest.lines.size());
    EXPECT_EQ(harvest.origins[0].where, "Shortcut.url");
    EXPECT_EQ(harvest.origins[2].kind, HarvestOrigin::Kind::kBrowser);
    EXPECT_EQ(harvest.origins[2].where, "Firefox（p）");
}

// The favourites command on fake services: the Favorites folder, then the browsers.
class BookmarksCommand : public EditorFixture {
protected:
    // Does not call EditorFixture's SetUp: the Application is built here so that its Services
    // include the bookmarks fake.
    void SetUp() override {
        // The URL file is written before the Application is constructed.
        TUrlList(clock).SaveUrlFile(UrlDat());
        app = std::make_unique<Application>(
            Services{clock, dialogs, launcher, pump, paths, tray, associations, bookmarks});
        app->CreateForms(Controls::Now);
        app->Top()->OnClose = [this] { ++closeRequests; };
        Top().SetBrowserPath(kBrowser);
        // CreateForms may leave frmMain null; the fixture then makes an editor of its own and
        // keeps it alive in ownEditor.
        if (!app->Context().frmMain) {
            ownEditor = std::make_unique<TfrmMain>(app->Context());
        }
    }

    TfrmInstall& Install() { return *app->Context().frmInstall; }

    // Reads the text the rows display, top to bottom, rather than the harvest's lines.
    QStringList Offered() {
        QStringList keys;
        for (int i = 0; i < Install().clbUrlList->count(); ++i) {
            keys << Install().clbUrlList->TextAt(i);
        }
        return keys;
    }

    // Tests set its harvest after SetUp has built the Application, so the Services must refer to
    // this very object and not to a copy.
    FakeBrowserBookmarks bookmarks;
};

TEST_F(BookmarksCommand, BookmarksFollowTheShortcutsAndTickedOnesJoinTheList) {
    WriteFile(paths.FavoritesFolder() / "Shortcut.url",
              "[InternetShortcut]\r\nURL=https://shortcut.example/\r\n");
    // One shortcut and five bookmarks give five rows: "Shortcut twice" repeats the shortcut's
    // address and is dropped, the untitled page takes its host as name, and the emoji becomes "?".
    bookmarks.harvest = {{{"Firefox page", "https://firefox.example/"},
                          {"", "https://untitled.example/x"},
                          {"Shortcut twice", "https://shortcut.example/"},
                          {"Emoji 😀", "https://emoji.example/"},
                          {"Chromium page", "https://chromium.example/"}},
                         {"Chromium: 「/home/user/.config/chromium/Profile 1/Bookmarks」を読み込め"
                          "ません: JSONの誤り"}};

    // Set up before the command is run, because the lambda has to act while the dialog is open.
    WhileInstallShown user(Install(), [&](TfrmInstall& dialog) {
        EXPECT_THAT(Offered(), ElementsAre("Shortcut", "Firefox page", "untitled.example",
                                           "Emoji ?", "Chromium page"));
        TKeyListBox& list = *dialog.clbUrlList;
        // Rows 1 and 4 are "Firefox page" and "Chromium page". The shortcut at row 0 stays
        // unticked and must not reach the list.
        list.SetChecked(1, true);
        list.SetChecked(4, true);
        dialog.ybInstall->OnBtnClick(dialog.ybInstall);
    });
    Editor().ybOkiniBtnClick();
    ASSERT_EQ(user.shown, 1);
    EXPECT_EQ(bookmarks.collected, 1);

    // The file holds all five offered rows, ticked or not. Names with a blank are quoted and lines
    // end in CRLF.
    EXPECT_EQ(ReadFile(paths.DataFolder() / kFavoritesInstallFileName),
              "Shortcut,https://shortcut.example/,-1,\" \",0,\" \"\r\n"
              "\"Firefox page\",https://firefox.example/,-1,\" \",0,\" \"\r\n"
              "untitled.example,https://untitled.example/x,-1,\" \",0,\" \"\r\n"
              "\"Emoji ?\",https://emoji.example/,-1,\" \",0,\" \"\r\n"
              "\"Chromium page\",https://chromium.example/,-1,\" \",0,\" \"\r\n");
    // Before the dialog: which names were changed and which profile could not be read.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("お気に入りの追加"));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    const std::string notice = dialogs.shown[0].text.toStdString();
    EXPECT_THAT(notice, HasSubstr("「?」に置き換えました"));
    // The notice names the bookmark by its original title, not by the "Emoji ?" it became.
    EXPECT_THAT(notice, HasSubstr("・Emoji 😀"));
    EXPECT_THAT(notice, HasSubstr("ブラウザのプロファイル"));
    EXPECT_THAT(notice, HasSubstr("Profile 1/Bookmarks"));

    ASSERT_EQ(Urls().Count(), 2);
    EXPECT_EQ(Urls().KeyAt(0), "Firefox page");
    EXPECT_EQ(Urls().UrlAt(0)->Url, "https://firefox.example/");
    EXPECT_EQ(Urls().KeyAt(1), "Chromium page");
    // Joined entries start inactive.
    EXPECT_EQ(Urls().UrlAt(1)->Active(), 0);
    EXPECT_THAT(Keys(), ElementsAre("Firefox page", "Chromium page"));
}

TEST_F(BookmarksCommand, TheDetailSaysWhereEachRowCameFrom) {
    std::filesystem::create_directories(paths.FavoritesFolder() / "News");
    WriteFile(paths.FavoritesFolder() / "News" / "Shortcut.url",
              "[InternetShortcut]\r\nURL=https://shortcut.example/\r\n");
    // The third bookmark names no source, so its row falls back to the general text for a browser
    // bookmark.
    bookmarks.harvest = {
        {{"Firefox page", "https://firefox.example/", "Firefox（abcd.default-release）"},
         {"Chromium page", "https://chromium.example/", "Chromium（Default）"},
         {"Unnamed source", "https://unnamed.example/"}},
        {}};
    // Indexed by row: the shortcut first, then the bookmarks in harvest order.
    const QString origins[] = {QStringLiteral("お気に入りフォルダ（News/Shortcut.url）"),
                               QStringLiteral("Firefox（abcd.default-release）"),
                               QStringLiteral("Chromium（Default）"),
                               QStringLiteral("ブラウザのブックマーク")};
    WhileInstallShown user(Install(), [&](TfrmInstall& dialog) {
        TKeyListBox& list = *dialog.clbUrlList;
        // A failed ASSERT leaves only the lambda, so the count of shown dialogs is still checked
        // afterwards.
        ASSERT_EQ(list.count(), 4);
        EXPECT_FALSE(dialog.edOrigin->isVisible()); // nothing chosen yet
        // Lays the rows out now, so that the rectangles used as click targets are current.
        list.doItemsLayout();
        for (int row = 0; row < list.count(); ++row) {
            Click(*list.viewport(), list.RowRect(row).center());
            EXPECT_TRUE(dialog.edOrigin->isVisible()) << row;
            EXPECT_EQ(dialog.edOrigin->text(), origins[row]) << row;
        }
    });
    Editor().ybOkiniBtnClick();
    EXPECT_EQ(user.shown, 1);
}

// With no renamed title and no unreadable profile there is nothing to announce. The lambda
// installs nothing either, so no box may appear at any point.
TEST_F(BookmarksCommand, NothingToReportOpensTheDialogWithoutANotice) {
    bookmarks.harvest = {{{"Only", "https://only.example/"}}, {}};
    WhileInstallShown user(Install(),
                           [&](TfrmInstall&) { EXPECT_THAT(Offered(), ElementsAre("Only")); });
    Editor().ybOkiniBtnClick();
    EXPECT_EQ(user.shown, 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace pagebell::test
