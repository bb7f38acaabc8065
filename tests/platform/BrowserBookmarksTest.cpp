/*
 * Checks how bookmarks are gathered from Firefox and Chromium-style profiles, first reader by
 * reader, then through XdgBrowserBookmarks, which finds the profiles under a home and a config
 * folder and joins what the readers return. Each reader fills a list and returns an error text
 * that is empty on success; the collection turns such errors into problems and goes on with the
 * other profiles. The tests build their profiles in a temporary folder, some held open by a second
 * SQLite connection as by a running Firefox. The last group follows the private copies that are
 * made of such a held database and its log.
 */
#include "fakes/TempFolder.h"
#include "platform/BrowserFixtures.h"
#include "platform/linux/BookmarkAddress.h"
#include "platform/linux/BrowserProfiles.h"
#include "platform/linux/ChromiumBookmarks.h"
#include "platform/linux/FirefoxPlaces.h"
#include "platform/linux/PlacesScratch.h"
#include "platform/linux/XdgBrowserBookmarks.h"

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace pagebell {

// This and the comparison below stand in the namespace of Bookmark itself, outside the test
// namespaces, because GoogleTest's templates find them through the argument's type.
void PrintTo(const Bookmark& bookmark, std::ostream* out) {
    *out << "{\"" << bookmark.title << "\", \"" << bookmark.url << "\"}";
}
bool operator==(const Bookmark& a, const Bookmark& b) {
    return a.title == b.title && a.url == b.url;
}

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Item = PlacesItem;
using Node = ChromiumNode;

// A profile as a user's Firefox leaves it: nested folders in the menu, separators, a
// bookmark without a title, addresses that are no web pages, and tags on two of them.
PlacesTree SampleTree() {
    PlacesTree tree;
    tree.menu = {
        Item::Bookmark("Mozilla", "https://www.mozilla.org/"), Item::Separator(),
        Item::Folder("News",
                     {Item::Bookmark("Daily", "https://daily.example/"),
                      Item::Folder("Deep", {Item::Bookmark("Bottom", "http://bottom.example/")}),
                      Item::Separator()}),
        Item::Bookmark("Most visited", "place:sort=8&maxResults=10"),
        Item::Bookmark("Files", "file:///home/user/notes.html")};
    // A missing title is a null in the database, not an empty text; the expected list shows it as
    // "".
    tree.toolbar = {Item::Bookmark(std::nullopt, "https://untitled.example/path"),
                    Item::Bookmark("天気予報", "https://weather.example/tokyo")};
    tree.unfiled = {Item::Bookmark("FTP", "ftp://ftp.example/pub/"),
                    Item::Bookmark("Unfiled", "https://unfiled.example/")};
    tree.mobile = {Item::Bookmark("Phone", "https://phone.example/")};
    // One tagged address is bookmarked nowhere else and must not turn up; the other two are also
    // bookmarks and must turn up only once, though a tag refers to them as well.
    tree.tags = {{"reading", {"https://daily.example/", "https://tagged-only.example/"}},
                 {"work", {"https://www.mozilla.org/"}}};
    return tree;
}

// The order is menu, toolbar, unfiled, mobile, and within each the folders are walked depth first,
// so "Bottom" from the inner folder follows "Daily" directly. The place:, file: and ftp: entries
// of the sample are gone.
const std::vector<Bookmark> kSampleBookmarks = {
    {"Mozilla", "https://www.mozilla.org/"},       {"Daily", "https://daily.example/"},
    {"Bottom", "http://bottom.example/"},          {"", "https://untitled.example/path"},
    {"天気予報", "https://weather.example/tokyo"}, {"Unfiled", "https://unfiled.example/"},
    {"Phone", "https://phone.example/"},
};

class BrowserBookmarksTest : public testing::Test {
protected:
    fs::path Home() const { return folder.Path() / "home"; }
    fs::path Config() const { return Home() / ".config"; }

    // Hands the returned text out through `error`, so that a test can check the bookmarks and the
    // reason of one and the same read.
    std::vector<Bookmark> ReadPlaces(const fs::path& places, std::string& error) const {
        std::vector<Bookmark> bookmarks;
        error = ReadFirefoxPlaces(places, bookmarks);
        return bookmarks;
    }

    TempFolder folder;
};

TEST_F(BrowserBookmarksTest, FirefoxBookmarksInTheirOrderWithoutTagsSeparatorsOrOtherSchemes) {
    // The name holds what a URI treats specially: it must still name this very file.
    const fs::path places = folder.Path() / "a?b#c%20 d 日本" / "places.sqlite";
    WritePlaces(places, SampleTree());
    std::string error;
    EXPECT_THAT(ReadPlaces(places, error), testing::ElementsAreArray(kSampleBookmarks));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(fs::exists(places.string() + "-wal")) << "nothing was written beside it";
}

// Slashes and dots stay, since they shape the path. A bare ? or # would end the path early and a
// bare % would start an escape. The character 日 is three bytes in UTF-8 and so becomes three
// escapes. With immutable=1 SQLite takes the file as unchanging and neither locks it nor looks for
// changes.
TEST_F(BrowserBookmarksTest, ImmutableUriEncodesEveryByteThatIsNoPlainPathCharacter) {
    EXPECT_EQ(ImmutableSqliteUri("/h/a?b#c%d e/日.sqlite"),
              "file:///h/a%3Fb%23c%25d%20e/%E6%97%A5.sqlite?immutable=1");
}

// Firefox keeps places.sqlite open in exclusive locking mode while it runs: nothing else can
// even read it the usual way. Bookmarks committed since the last checkpoint live only in the
// write-ahead log; a change in progress must not be offered, though its pages may already
// be in the log or, with a rollback journal, written over the committed ones in the file.
struct HeldCase {
    const char* name;
    // Handed to HeldPlaces; it decides whether the pending changes sit in a log beside the
    // database or a journal keeps the old pages.
    const char* journalMode;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldByFirefox : public BrowserBookmarksTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldByFirefox, CommittedBookmarksAreReadWithoutWaitingForTheLock) {
    const fs::path places = folder.Path() / "profile/places.sqlite";
    PlacesTree tree;
    tree.menu = {Item::Bookmark("Before", "https://before.example/")};
    WritePlaces(places, tree);
    // "Before" is already in the file when the connection takes hold of it. The next two calls add
    // one change that is committed and one that is left open, and only the first may be read.
    HeldPlaces firefox(places, GetParam().journalMode);
    firefox.Committed("Since the checkpoint", "https://since.example/");
    firefox.Uncommitted("Unfinished", "https://unfinished.example/");

    sqlite3* other = nullptr;
    // Opening succeeds even under the lock, because SQLite touches the file only with the first
    // statement. The query below then fails at once, as this connection has no busy timeout.
    // Without this check the test could pass against a database that nobody holds.
    ASSERT_EQ(sqlite3_open_v2(places.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "SELECT count(*) FROM moz_bookmarks", nullptr, nullptr, nullptr),
              SQLITE_BUSY)
        << "the fixture does not hold the lock as Firefox does";
    sqlite3_close(other);

    const auto committed = ElementsAre(Bookmark{"Before", "https://before.example/"},
                                       Bookmark{"Since the checkpoint", "https://since.example/"});
    // Without the log or the journal beside it, the file alone holds something else: only
    // a reader that takes its companion along gets the committed bookmarks.
    const fs::path alone = folder.Path() / "alone/places.sqlite";
    // Only the database is copied, without its -wal or -journal file. What such a read returns or
    // reports differs by mode, so the check asks only that it is not the committed list.
    fs::create_directories(alone.parent_path());
    fs::copy_file(places, alone);
    std::string aloneError;
    EXPECT_THAT(ReadPlaces(alone, aloneError), testing::Not(committed))
        << "places.sqlite alone reads as committed: a reader that leaves the log or the "
           "journal behind would pass";

    std::string error;
    EXPECT_THAT(ReadPlaces(places, error), committed);
    EXPECT_EQ(error, "");
    // Firefox's connection goes on undisturbed.
    EXPECT_NO_THROW(Exec(firefox.Db(), "COMMIT"));
}

INSTANTIATE_TEST_SUITE_P(Modes, HeldByFirefox,
                         testing::Values(HeldCase{"WriteAheadLog", "WAL"},
                                         HeldCase{"RollbackJournal", "DELETE"}),
                         [](const auto& c) { return std::string(c.param.name); });

struct DamagedCase {
    const char* name;
    // Gets the path of places.sqlite; its folder exists by then, the file does not.
    std::function<void(const fs::path&)> make;
    const char* reason;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedPlaces : public BrowserBookmarksTest,
                      public testing::WithParamInterface<DamagedCase> {};

// A damaged database gives no bookmarks at all, not the part that could be read before the damage
// showed.
TEST_P(DamagedPlaces, IsReportedWithItsReason) {
    const fs::path places = folder.Path() / "profile/places.sqlite";
    fs::create_directories(places.parent_path());
    GetParam().make(places);
    std::string error;
    EXPECT_THAT(ReadPlaces(places, error), IsEmpty());
    EXPECT_THAT(error, HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPlaces,
    testing::Values(DamagedCase{"Missing", [](const fs::path&) {}, "No such file"},
                    DamagedCase{"NotADatabase",
                                [](const fs::path& f) { WriteText(f, std::string(4096, 'x')); },
                                "not a database"},
                    DamagedCase{"CutShort",
                                [](const fs::path& f) {
                                    PlacesTree tree;
                                    tree.menu = {Item::Bookmark("One", "https://one.example/")};
                                    WritePlaces(f, tree);
                                    // Keeps the first 98304 bytes. The start of the file is
                                    // intact, so SQLite still takes it for a database and finds
                                    // the damage only while reading, hence "malformed" and not
                                    // "not a database".
                                    fs::resize_file(f, 32768 * 3);
                                },
                                "malformed"},
                    DamagedCase{"OtherDatabase",
                                [](const fs::path& f) {
                                    // A sound database that belongs to something else: opening and
                                    // reading it work, and the query is what fails.
                                    sqlite3* db = nullptr;
                                    sqlite3_open(f.c_str(), &db);
                                    Exec(db, "CREATE TABLE t (x)");
                                    sqlite3_close(db);
                                },
                                "no such table: moz_bookmarks"},
                    // A view's query could make rows without end.
                    DamagedCase{"ATableThatIsAView",
                                [](const fs::path& f) {
                                    sqlite3* db = nullptr;
                                    sqlite3_open(f.c_str(), &db);
                                    // The view offers a believable root folder with the columns a
                                    // bookmark row needs, and moz_places is a real table. The
                                    // error therefore has to come from refusing the view itself,
                                    // not from a missing table or column.
                                    Exec(db, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, "
                                             "url TEXT); CREATE VIEW moz_bookmarks AS SELECT 1 "
                                             "AS id, 0 AS parent, 2 AS type, '' AS title, NULL "
                                             "AS fk, 0 AS position, 'root________' AS guid");
                                    sqlite3_close(db);
                                },
                                "prohibited"},
                    DamagedCase{"Folder", [](const fs::path& f) { fs::create_directory(f); },
                                "ファイルではありません"}),
    [](const auto& c) { return std::string(c.param.name); });

// A database of 3.5 KB with a cell that claims gigabytes, found by the fuzz target firefox_places:
// SQLite made room for tens of megabytes of overflow page numbers before it found that the
// file holds no such chain. It is reported as damaged, at the cost of what the file explains.
TEST_F(BrowserBookmarksTest, ACellClaimingGigabytesIsDamageAndCostsLittleMemory) {
    const fs::path places = folder.Path() / "profile/places.sqlite";
    fs::create_directories(places.parent_path());
    // The sample is read from a copy, so the one in the source tree stays out of the reader's way.
    fs::copy_file(fs::path(PAGEBELL_SOURCE_DIR) /
                      "fuzz/corpus/firefox_places/cell-claiming-gigabytes.places",
                  places);
    // Sets SQLite's high-water mark back to what is in use now, so that the databases of earlier
    // tests do not count. The call with 0 below reads the mark without resetting it; the limit is
    // 32 * 1048576 = 33554432 bytes.
    sqlite3_memory_highwater(1);
    std::string error;
    EXPECT_THAT(ReadPlaces(places, error), IsEmpty());
    EXPECT_THAT(error, HasSubstr("malformed"));
    EXPECT_LT(sqlite3_memory_highwater(0), sqlite3_int64{32} << 20);
}

// The three lists are the bookmark bar, the other and the mobile bookmarks, read in this order.
// Folders are walked in place: "Deep" comes between "Mail" and "Intranet", and the empty folder
// adds nothing. An address outside ASCII comes back with its host in Punycode and its path and
// query percent-encoded.
TEST_F(BrowserBookmarksTest, ChromiumBookmarksFromEveryRootAndNestedFolder) {
    const fs::path file = folder.Path() / "Default/Bookmarks";
    WriteChromiumBookmarks(
        file,
        {Node::Url("Bar", "https://bar.example/"),
         Node::Folder("Work", {Node::Url("Mail", "https://mail.example/"),
                               Node::Folder("Deeper", {Node::Url("Deep", "https://deep.example/"),
                                                       Node::Folder("Empty", {})}),
                               Node::Url("Intranet", "http://intranet/")}),
         Node::Url("", "https://no-name.example/"), Node::Url("JS", "javascript:alert(1)"),
         Node::Url("Settings", "chrome://settings/")},
        {Node::Url("Other", "https://other.example/"),
         Node::Url("日本語", "https://日本.example/パス?q=値")},
        {Node::Url("Mobile", "https://m.example/")});
    std::vector<Bookmark> bookmarks;
    EXPECT_EQ(ReadChromiumBookmarks(file, bookmarks), "");
    EXPECT_THAT(
        bookmarks,
        ElementsAre(
            Bookmark{"Bar", "https://bar.example/"}, Bookmark{"Mail", "https://mail.example/"},
            Bookmark{"Deep", "https://deep.example/"}, Bookmark{"Intranet", "http://intranet/"},
            Bookmark{"", "https://no-name.example/"}, Bookmark{"Other", "https://other.example/"},
            Bookmark{"日本語", "https://xn--wgv71a.example/%E3%83%91%E3%82%B9?q=%E5%80%A4"},
            Bookmark{"Mobile", "https://m.example/"}));
}

// Covers a text that breaks off, sound JSON without the part that holds the bookmarks, and an
// empty file. The last is an error too and not a profile without bookmarks.
TEST_F(BrowserBookmarksTest, DamagedChromiumFilesAreReportedWithTheirReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"roots": {"bookmark_bar": {"children": [)", "JSON"},
        {R"({"version": 1})", "roots"},
        {"", "JSON"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder.Path() / "Bookmarks";
        WriteText(file, c.text);
        std::vector<Bookmark> bookmarks;
        EXPECT_THAT(ReadChromiumBookmarks(file, bookmarks), HasSubstr(c.reason)) << c.text;
        EXPECT_THAT(bookmarks, IsEmpty());
    }
    std::vector<Bookmark> bookmarks;
    // For a file that is not there the wording is left open; only silence would be wrong, as an
    // empty text means success.
    EXPECT_THAT(ReadChromiumBookmarks(folder.Path() / "none", bookmarks), testing::Not(IsEmpty()));
}

TEST_F(BrowserBookmarksTest, OnlyWebAddressesAreOfferedAndTheyFitInAscii) {
    const struct {
        const char* address;
        // What the user is offered, or nothing if the address is refused.
        std::optional<std::string> offered;
    } cases[] = {
        {"https://example.com/a?b=1#c", "https://example.com/a?b=1#c"},
        {"HTTP://Example.COM/Path", "HTTP://Example.COM/Path"}, // kept byte for byte
        {" http://padded.example/ ", "http://padded.example/"},
        {"https://bücher.example/ä", "https://xn--bcher-kva.example/%C3%A4"},
        {"http://a.example/with space", "http://a.example/with%20space"},
        {"ftp://ftp.example/", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"place:sort=8", std::nullopt},
        {"https://", std::nullopt},
        {"https://user@/", std::nullopt},
        {"http://:8080/", std::nullopt},
        {"https://user:pw@host.example:8443/x", "https://user:pw@host.example:8443/x"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"https:/one-slash.example/", std::nullopt},
        {"https?://q.example/", std::nullopt},
        {"http:relative", std::nullopt},
        {"", std::nullopt},
        {"https://[:/", std::nullopt},         // an IPv6 host never closed
        {"HTTPS://EXAMPLE.(OM", std::nullopt}, // a host with a character no host holds
        {"https://\\ample/", std::nullopt},    // a backslash for a host
        {"https://a-.example/", std::nullopt}, // a label ending in a hyphen
        {"https://a..example/", std::nullopt}, // an empty label
        {"https://example.com:65536/", std::nullopt},
        {"https://example.com:80:80/", std::nullopt},
        {"https://192.168.0.1:8080/x", "https://192.168.0.1:8080/x"},
        {"https://ex_ample.example/", "https://ex_ample.example/"},
        {"https://example.com/%7e?q=a%20b", "https://example.com/%7e?q=a%20b"},
        {"https://example.com/q?a=|b^", "https://example.com/q?a=%7Cb%5E"}, // escaped, kept
        {"https://example.com/100%", "https://example.com/100%25"},
    };
    // An address that is plain ASCII and valid passes unchanged, capitals included; only blanks
    // around it are cut. Escapes already there are kept, so %7e stays while the lone % of "100%"
    // becomes %25. Refused are other schemes, a missing or malformed host, and ports that are
    // doubled or above 65535, such as 65536.
    for (const auto& c : cases) {
        EXPECT_EQ(WebAddress(QString::fromUtf8(c.address)), c.offered) << c.address;
    }
}

// Every place where a browser keeps its profiles, each holding one bookmark named after it.
TEST_F(BrowserBookmarksTest, ProfilesOfEveryBrowserNativeFlatpakAndSnap) {
    // Title and host are both made from the name, so the loop below can work out each address from
    // its title and would notice a title paired with another profile's address.
    const auto firefox = [&](const fs::path& root, const std::string& name) {
        WriteProfilesIni(root, {"abc.default-release"});
        PlacesTree tree;
        tree.toolbar = {Item::Bookmark(name, "https://" + name + ".example/")};
        WritePlaces(root / "abc.default-release/places.sqlite", tree);
    };
    // No list of profiles is written here: the Chromium family's profiles have to be found by
    // their folders, whereas Firefox names its own in profiles.ini.
    const auto chromium = [&](const fs::path& profile, const std::string& name) {
        WriteChromiumBookmarks(profile / "Bookmarks",
                               {Node::Url(name, "https://" + name + ".example/")}, {}, {});
    };
    firefox(Home() / ".mozilla/firefox", "firefox");
    firefox(Config() / "mozilla/firefox", "firefox-xdg");
    firefox(Home() / ".var/app/org.mozilla.firefox/.mozilla/firefox", "firefox-flatpak");
    firefox(Home() / "snap/firefox/common/.mozilla/firefox", "firefox-snap");
    // Written before Default on purpose: the result must still list Default first, so the order
    // cannot come from the order of creation.
    chromium(Config() / "chromium/Profile 1", "chromium-1");
    chromium(Config() / "chromium/Default", "chromium-default");
    // A folder beside the profiles without a Bookmarks file is passed over in silence; the check
    // for no problems at the end covers it.
    WriteText(Config() / "chromium/System Profile/Preferences", "{}"); // no bookmarks there
    chromium(Config() / "google-chrome/Default", "chrome");
    chromium(Config() / "BraveSoftware/Brave-Browser/Default", "brave");
    chromium(Config() / "microsoft-edge/Default", "edge");
    chromium(Config() / "vivaldi/Default", "vivaldi");
    chromium(Home() / ".var/app/org.chromium.Chromium/config/chromium/Default", "chromium-flatpak");
    chromium(Home() / ".var/app/com.google.Chrome/config/google-chrome/Default", "chrome-flatpak");
    chromium(Home() / ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/Default",
             "brave-flatpak");
    chromium(Home() / ".var/app/com.microsoft.Edge/config/microsoft-edge/Default", "edge-flatpak");
    chromium(Home() / ".var/app/com.vivaldi.Vivaldi/config/vivaldi/Default", "vivaldi-flatpak");
    chromium(Home() / "snap/chromium/common/chromium/Default", "chromium-snap");

    // Home and config folder are handed in separately, as the config folder need not lie in the
    // home folder.
    const BookmarkHarvest harvest = XdgBrowserBookmarks(Home(), Config()).Collect();
    std::vector<std::string> titles;
    for (const Bookmark& bookmark : harvest.bookmarks) {
        titles.push_back(bookmark.title);
        EXPECT_EQ(bookmark.url, "https://" + bookmark.title + ".example/");
    }
    // The order is part of what is promised. Firefox comes first with all its places, then each
    // Chromium relative with its native profiles before its Flatpak ones. Chromium's snap comes at
    // the very end, unlike Firefox's, which follows its Flatpak.
    EXPECT_THAT(titles, ElementsAre("firefox", "firefox-xdg", "firefox-flatpak", "firefox-snap",
                                    "chromium-default", "chromium-1", "chromium-flatpak", "chrome",
                                    "chrome-flatpak", "brave", "brave-flatpak", "edge",
                                    "edge-flatpak", "vivaldi", "vivaldi-flatpak", "chromium-snap"));
    EXPECT_THAT(harvest.problems, IsEmpty());
}

TEST_F(BrowserBookmarksTest, NoBrowserIsNoProblem) {
    // Only the home folder exists here, not even .config, so folders that are absent must be taken
    // as "not installed".
    fs::create_directories(Home());
    const BookmarkHarvest harvest = XdgBrowserBookmarks(Home(), Config()).Collect();
    EXPECT_THAT(harvest.bookmarks, IsEmpty());
    EXPECT_THAT(harvest.problems, IsEmpty());
}

// What cannot be read is named with its reason; every other profile is still offered.
TEST_F(BrowserBookmarksTest, MissingAndDamagedProfilesAreReportedAndTheRestStillOffered) {
    const fs::path firefox = Home() / ".mozilla/firefox";
    // Seven profiles with different fates. "good" and the absolute "elsewhere" are read, and
    // "good/" is the same folder again and must not double its bookmarks. "gone" has no folder,
    // "broken" no real database, "../../elsewhere" climbs out of the Firefox folder, and
    // "unanchored" is marked absolute without being so. These last four are the problems that this
    // list causes.
    WriteText(firefox / "profiles.ini",
              "[Profile0]\nName=good\nIsRelative=1\nPath=good\n\n"
              "[Profile1]\nName=gone\nIsRelative=1\nPath=gone\n\n"
              "[Profile2]\nName=broken\nIsRelative=1\nPath=broken\n\n"
              "[Profile3]\nName=escape\nIsRelative=1\nPath=../../elsewhere\n\n"
              "[Profile4]\nName=elsewhere\nIsRelative=0\nPath=" +
                  (folder.Path() / "elsewhere").string() +
                  "\n\n[Profile5]\nName=again\nIsRelative=1\nPath=good/\n\n"
                  "[Profile6]\nName=unanchored\nIsRelative=0\nPath=good\n\n"
                  "[General]\nVersion=2\n");
    PlacesTree good;
    good.menu = {Item::Bookmark("Good", "https://good.example/")};
    WritePlaces(firefox / "good/places.sqlite", good);
    WriteText(firefox / "broken/places.sqlite", "not a database at all, not even close to one");
    PlacesTree elsewhere;
    elsewhere.menu = {Item::Bookmark("Elsewhere", "https://elsewhere.example/")};
    // This is the folder that Profile4 names in full. An absolute path may lead outside the
    // Firefox folder; a relative one that climbs out may not.
    WritePlaces(folder.Path() / "elsewhere/places.sqlite", elsewhere);
    // A Flatpak Firefox whose profiles.ini is no INI file at all.
    WriteText(Home() / ".var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
              "\x01\x02 garbage without a section");
    WriteChromiumBookmarks(Config() / "chromium/Default/Bookmarks",
                           {Node::Url("Chromium", "https://chromium.example/")}, {}, {});
    // Breaks off in the middle of the JSON. It lies beside a sound Default profile, so the damage
    // must not cost the browser's other profiles.
    WriteText(Config() / "chromium/Profile 1/Bookmarks", "{\"roots\": {\"other\": ");
    WriteChromiumBookmarks(Config() / "google-chrome/Default/Bookmarks",
                           {Node::Url("Chrome", "https://chrome.example/")}, {}, {});

    const BookmarkHarvest harvest = XdgBrowserBookmarks(Home(), Config()).Collect();
    EXPECT_THAT(harvest.bookmarks, ElementsAre(Bookmark{"Good", "https://good.example/"},
                                               Bookmark{"Elsewhere", "https://elsewhere.example/"},
                                               Bookmark{"Chromium", "https://chromium.example/"},
                                               Bookmark{"Chrome", "https://chrome.example/"}));
    // Four from the Firefox list, one for the Flatpak profiles.ini and one for Chromium's cut-off
    // file. The repeated "good/" is no problem, just dropped.
    ASSERT_EQ(harvest.problems.size(), 6u) << testing::PrintToString(harvest.problems);
    EXPECT_THAT(harvest.problems[0], HasSubstr((firefox / "gone").string()));
    EXPECT_THAT(harvest.problems[0], HasSubstr("ありません"));
    EXPECT_THAT(harvest.problems[1], HasSubstr("Profile3"));
    // Not marked relative, yet no absolute path: it names no place of its own.
    EXPECT_THAT(harvest.problems[2], HasSubstr("Profile6"));
    // The unreadable Flatpak list is reported before the broken database of the native Firefox:
    // faults in the profile lists come ahead of faults met while reading the bookmarks.
    EXPECT_THAT(harvest.problems[3], HasSubstr(".var/app/org.mozilla.firefox"));
    EXPECT_THAT(harvest.problems[4], HasSubstr((firefox / "broken/places.sqlite").string()));
    EXPECT_THAT(harvest.problems[4], HasSubstr("not a database"));
    EXPECT_THAT(harvest.problems[5], HasSubstr("Profile 1/Bookmarks"));
    EXPECT_THAT(harvest.problems[5], HasSubstr("JSON"));
}

// A fresh Firefox makes two profiles, one of them never used: it has no database yet.
TEST_F(BrowserBookmarksTest, AFirefoxProfileNeverUsedHoldsNoBookmarksAndIsNoProblem) {
    const fs::path firefox = Home() / ".mozilla/firefox";
    WriteProfilesIni(firefox, {"fresh.default", "used.default-release"});
    // The folder exists but holds no places.sqlite. That is what sets this apart from a listed
    // profile whose folder is gone, which is a problem. The collection has to tell them apart
    // itself, since the reader alone answers "No such file" to a missing database.
    fs::create_directories(firefox / "fresh.default");
    PlacesTree used;
    used.toolbar = {Item::Bookmark("Used", "https://used.example/")};
    WritePlaces(firefox / "used.default-release/places.sqlite", used);

    const BookmarkHarvest harvest = XdgBrowserBookmarks(Home(), Config()).Collect();
    EXPECT_THAT(harvest.bookmarks, ElementsAre(Bookmark{"Used", "https://used.example/"}));
    EXPECT_THAT(harvest.problems, IsEmpty());
}

// Whatever stands where a profile keeps its bookmarks, the collection returns at once: what
// is no regular file, or is too large, is reported by name and the other profiles are read.
struct OddFileCase {
    const char* name;
    const char* where; // under the home folder
    enum Kind { kFifo, kDevice, kLarge } kind;
    std::uintmax_t size; // of kLarge, a sparse file
    // Part of the one problem that is expected; the path is checked separately.
    const char* reason;
};

void PrintTo(const OddFileCase& c, std::ostream* out) {
    *out << c.name;
}

class OddProfileFile : public BrowserBookmarksTest,
                       public testing::WithParamInterface<OddFileCase> {
protected:
    // Lets a reader that waits on the FIFO go: it sees a writer come and go, then the end.
    static void Unblock(const fs::path& fifo) {
        // Without O_NONBLOCK this open would itself wait for a reader. With it, the open fails at
        // once when nobody is reading, and there is nothing to close.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
        }
    }
};

TEST_P(OddProfileFile, IsReportedPromptlyAndTheOtherProfilesAreRead) {
    const OddFileCase& c = GetParam();
    // Two sound profiles of different browsers stand around the odd file, so that a collection
    // which stops at it is noticed.
    const fs::path firefox = Home() / ".mozilla/firefox";
    WriteProfilesIni(firefox, {"abc.default-release"});
    PlacesTree tree;
    tree.menu = {Item::Bookmark("Firefox", "https://firefox.example/")};
    WritePlaces(firefox / "abc.default-release/places.sqlite", tree);
    WriteChromiumBookmarks(Config() / "google-chrome/Default/Bookmarks",
                           {Node::Url("Chrome", "https://chrome.example/")}, {}, {});

    const fs::path odd = Home() / c.where;
    fs::create_directories(odd.parent_path());
    // In the case where places.sqlite itself is odd, the sound database just written has to make
    // room. Where nothing is there, remove does nothing and reports no error.
    fs::remove(odd);
    switch (c.kind) {
    case OddFileCase::kFifo:
        ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
        break;
    case OddFileCase::kDevice:
        // A link to a device that never ends. The link's own type says little; what it leads to
        // has to be checked before reading.
        fs::create_symlink("/dev/zero", odd);
        break;
    case OddFileCase::kLarge:
        WriteText(odd, "{}");
        // Growing the file this way fills it with zeros that normally take no disk space, so even
        // the gigabyte case is cheap to set up.
        fs::resize_file(odd, c.size);
        break;
    }

    // Runs on a thread of its own so that the test can give up waiting. The destructor of a future
    // from std::async waits for its task, so simply leaving the test would hang just as long as
    // the reader does.
    auto collecting = std::async(std::launch::async,
                                 [&] { return XdgBrowserBookmarks(Home(), Config()).Collect(); });
    if (collecting.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the collection waits on " << odd;
        // Repeated, because a reader let go once may open the FIFO again, and an attempt made
        // while nobody reads has no effect.
        while (collecting.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            Unblock(odd);
        }
    }
    const BookmarkHarvest harvest = collecting.get();

    std::vector<std::string> titles;
    for (const Bookmark& bookmark : harvest.bookmarks) {
        titles.push_back(bookmark.title);
    }
    std::vector<std::string> expected{"Firefox", "Chrome"};
    // Matches the case of the database and also that of its log: with an odd places.sqlite-wal the
    // whole profile is given up, since the database without its log could lack bookmarks. The
    // Flatpak profiles.ini starts with .var and leaves both titles expected.
    if (std::string(c.where).starts_with(".mozilla/firefox/abc")) {
        expected.erase(expected.begin()); // the profile of the odd file itself
    }
    EXPECT_EQ(titles, expected);
    ASSERT_EQ(harvest.problems.size(), 1u) << testing::PrintToString(harvest.problems);
    // Folder and file name are looked for separately, so the message is free in how it joins them.
    EXPECT_THAT(harvest.problems[0], HasSubstr(odd.parent_path().string()));
    EXPECT_THAT(harvest.problems[0], HasSubstr(odd.filename().string()));
    EXPECT_THAT(harvest.problems[0], HasSubstr(c.reason));
}

// The same wording is expected for a folder in place of the database, and here for FIFOs and
// devices.
constexpr const char* kNotAFile = "ファイルではありません";
constexpr const char* kTooLarge = "大きすぎます";

// The large files are one byte over 64 MiB for Chromium bookmarks, 1 MiB for profiles.ini and 1
// GiB for places.sqlite. The readers' limits may therefore not be higher than these; raising one
// means raising its size here.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddProfileFile,
    testing::Values(
        OddFileCase{"FifoAsChromiumBookmarks", ".config/chromium/Default/Bookmarks",
                    OddFileCase::kFifo, 0, kNotAFile},
        OddFileCase{"DeviceAsChromiumBookmarks", ".config/chromium/Default/Bookmarks",
                    OddFileCase::kDevice, 0, kNotAFile},
        OddFileCase{"FifoAsProfilesIni",
                    ".var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
                    OddFileCase::kFifo, 0, kNotAFile},
        OddFileCase{"FifoAsPlaces", ".mozilla/firefox/abc.default-release/places.sqlite",
                    OddFileCase::kFifo, 0, kNotAFile},
        OddFileCase{"FifoAsWriteAheadLog", ".mozilla/firefox/abc.default-release/places.sqlite-wal",
                    OddFileCase::kFifo, 0, kNotAFile},
        OddFileCase{"HugeChromiumBookmarks", ".config/chromium/Default/Bookmarks",
                    OddFileCase::kLarge, (std::uintmax_t{64} << 20) + 1, kTooLarge},
        OddFileCase{"HugeProfilesIni", ".var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
                    OddFileCase::kLarge, (std::uintmax_t{1} << 20) + 1, kTooLarge},
        OddFileCase{"HugePlaces", ".mozilla/firefox/abc.default-release/places.sqlite",
                    OddFileCase::kLarge, (std::uintmax_t{1} << 30) + 1, kTooLarge}),
    [](const auto& c) { return std::string(c.param.name); });

// Firefox running, its bookmarks since the last checkpoint only in the write-ahead log; the
// copies of the database and the log go to a folder of the test's own.
class CopiedPlaces : public BrowserBookmarksTest {
protected:
    // The scratch folder is made here, but not the folder for copies inside it: a read has to make
    // that one, or a test that wants it in a certain state.
    CopiedPlaces() {
        PlacesTree tree;
        tree.menu = {Item::Bookmark("Before", "https://before.example/")};
        WritePlaces(places, tree);
        firefox = std::make_unique<HeldPlaces>(places, "WAL");
        firefox->Committed("Since the checkpoint", "https://since.example/");
        fs::create_directories(Scratch());
    }

    fs::path Scratch() const { return folder.Path() / "scratch"; }
    fs::path Base() const { return PlacesScratchBase(Scratch()); }

    // Reads with the given scratch folder and the given function to call after each file is
    // copied. That function is how the tests change the database at a chosen moment.
    std::vector<std::string> Titles(const PlacesReading& reading, std::string& error) const {
        std::vector<Bookmark> bookmarks;
        error = ReadFirefoxPlaces(places, bookmarks, reading);
        std::vector<std::string> titles;
        for (const Bookmark& bookmark : bookmarks) {
            titles.push_back(bookmark.title);
        }
        return titles;
    }

    // Throws if the folder for copies does not exist, so an empty result also shows that the read
    // had made it.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Base())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Declared before the connection that uses it. Members go in reverse order, so the connection
    // is closed first, and the temporary folder of the base class is removed last.
    const fs::path places = folder.Path() / "profile/places.sqlite";
    std::unique_ptr<HeldPlaces> firefox;
};

// The danger is a pair of copies from different moments. The database is copied while "Since the
// checkpoint" is only in the log; then the checkpoint moves it and empties the log, so the copied
// log lacks it as well. The reader has to notice the change and copy again.
TEST_F(CopiedPlaces, ACheckpointBetweenTheCopiesLosesNoBookmark) {
    int copied = 0;
    PlacesReading reading{Scratch(), [&](const fs::path& copy) {
                              // Right after the database is copied the first time, Firefox
                              // moves the log into it and empties the log.
                              if (copied++ == 0 && copy.filename() == "places.sqlite") {
                                  // TRUNCATE also cuts the log to zero bytes, which the size check
                                  // at the end relies on.
                                  Exec(firefox->Db(), "PRAGMA wal_checkpoint(TRUNCATE)");
                              }
                          }};
    std::string error;
    EXPECT_THAT(Titles(reading, error), ElementsAre("Before", "Since the checkpoint"));
    EXPECT_EQ(error, "");
    // One round copies two files, the database and the log. More than two copies mean that the
    // reader noticed the change and began another round.
    ASSERT_GT(copied, 2) << "the checkpoint did not come between the copies";
    EXPECT_EQ(fs::file_size(places.string() + "-wal"), 0u) << "no checkpoint was made";
}

// A commit follows each copied file, so the log has always moved on by the time a round ends. The
// reader must give up after a limited number of rounds, offer nothing rather than a doubtful mix,
// and still clean up its copies.
TEST_F(CopiedPlaces, ALogThatNeverSettlesIsReported) {
    int copied = 0;
    PlacesReading reading{Scratch(), [&](const fs::path&) {
                              ++copied;
                              firefox->Committed("More " + std::to_string(copied),
                                                 "https://more.example/" + std::to_string(copied));
                          }};
    std::string error;
    EXPECT_THAT(Titles(reading, error), IsEmpty());
    EXPECT_THAT(error, HasSubstr("書き込みが続いて"));
    EXPECT_THAT(Leftovers(), IsEmpty());
}

// A run that died while reading left its copy behind; another run is reading right now.
TEST_F(CopiedPlaces, CopiesOfRunsThatDiedAreRemovedAndNoneRemainsAfterARead) {
    fs::create_directories(Base());
    // The folder must be the owner's alone, or the read would refuse it and never get to the
    // cleaning up. The usual umask would leave it readable to others.
    fs::permissions(Base(), fs::perms::owner_all);
    WriteText(Base() / "copy-died/places.sqlite", "history of an earlier run");
    WriteText(Base() / "copy-reading/places.sqlite", "history of a read going on");
    // A lock on the copy's folder is the sign that its run is still alive; "copy-died" has none.
    // flock locks belong to the opened descriptor, not to the process, so this one also holds
    // against the reader running in the same process.
    const int reading = ::open((Base() / "copy-reading").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(reading, LOCK_EX), 0);

    std::vector<fs::path> copies;
    std::string error;
    EXPECT_THAT(Titles({Scratch(), [&](const fs::path& copy) { copies.push_back(copy); }}, error),
                ElementsAre("Before", "Since the checkpoint"));
    EXPECT_EQ(error, "");
    ::close(reading);

    ASSERT_FALSE(copies.empty());
    // Copies lie one folder deeper than the base, as in copy-died/places.sqlite, hence the two
    // steps up.
    EXPECT_EQ(copies.front().parent_path().parent_path(), Base()) << "copied elsewhere";
    // Checks three things at once: the dead run's copy is gone, the locked one was spared, and the
    // read left nothing of its own.
    EXPECT_THAT(Leftovers(), ElementsAre("copy-reading"));
}

// The copies hold the user's browsing history. If the folder for them is open to others or leads
// elsewhere, the read fails with the folder's path in its reason, and nothing is copied.
TEST_F(CopiedPlaces, AFolderForCopiesThatIsNotPrivateIsNotUsed) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"open to others",
         [](const fs::path& base) {
             fs::create_directories(base);
             fs::permissions(base, fs::perms::owner_all | fs::perms::others_exec |
                                       fs::perms::others_read);
         }},
        {"a symbolic link",
         [this](const fs::path& base) {
             fs::create_directories(folder.Path() / "elsewhere");
             // The link's target is itself private, so the refusal can only be due to the link.
             fs::permissions(folder.Path() / "elsewhere", fs::perms::owner_all);
             // The loop removes the scratch folder before each case, so the link's parent has to
             // be made again.
             fs::create_directories(base.parent_path());
             fs::create_directory_symlink(folder.Path() / "elsewhere", base);
         }},
    };
    for (const auto& c : cases) {
        // Clears the previous case. remove_all deletes a symbolic link itself and does not follow
        // it.
        fs::remove_all(Scratch());
        c.make(Base());
        std::string error;
        EXPECT_THAT(Titles({Scratch(), {}}, error), IsEmpty()) << c.name;
        EXPECT_THAT(error, HasSubstr(Base().string())) << c.name;
        // Nothing was copied where the link leads.
        EXPECT_TRUE(!fs::exists(folder.Path() / "elsewhere") ||
                    fs::is_empty(folder.Path() / "elsewhere"));
    }
}

} // namespace
} // namespace test
} // namespace pagebell
