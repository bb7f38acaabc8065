/*
 * Writes the files in which browsers keep bookmarks and profiles, so that tests can read them with
 * no browser installed: a places.sqlite, a Bookmarks JSON file and a profiles.ini. For SQLite,
 * WritePlaces creates the tables and hands the trees to a Writer, which gives out guids, positions
 * and place rows and reuses its prepared statements from row to row. AddPlacesBookmark starts a
 * fresh Writer on an open database, and HeldPlaces calls it on a connection that keeps its locks.
 * A Writer needs the tables to exist already and the connection to outlive it.
 */
#include "platform/BrowserFixtures.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

// Firefox's tables for what bookmarks touch, with their columns as Firefox creates them.
constexpr const char* kSchema = R"sql(
CREATE TABLE moz_origins ( id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL,
  frecency INTEGER NOT NULL, recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER,
  recalc_alt_frecency INTEGER NOT NULL DEFAULT 0, block_until_ms INTEGER,
  block_pages_until_ms INTEGER, UNIQUE (host, prefix) );
CREATE TABLE moz_places (   id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,
  last_visit_date INTEGER , guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL , description TEXT, preview_image_url TEXT,
  site_name TEXT, origin_id INTEGER REFERENCES moz_origins(id),
  recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER,
  recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);
CREATE TABLE moz_historyvisits (  id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER,
  visit_date INTEGER, visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL,
  triggeringPlaceId INTEGER, userContextId INTEGER NOT NULL DEFAULT 0);
CREATE TABLE moz_inputhistory (  place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL,
  use_count INTEGER, PRIMARY KEY (place_id, input));
CREATE TABLE moz_bookmarks (  id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,
  dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0,
  syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE TABLE moz_bookmarks_deleted (  guid TEXT PRIMARY KEY,
  dateRemoved INTEGER NOT NULL DEFAULT 0);
CREATE TABLE moz_keywords (  id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE,
  place_id INTEGER, post_data TEXT);
CREATE TABLE moz_anno_attributes (  id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);
CREATE TABLE moz_annos (  id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL,
  anno_attribute_id INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0,
  expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT 0,
  lastModified INTEGER DEFAULT 0);
CREATE TABLE moz_items_annos (  id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL,
  anno_attribute_id INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0,
  expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT 0,
  lastModified INTEGER DEFAULT 0);
CREATE TABLE moz_meta (key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID ;
CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash);
CREATE INDEX moz_places_hostindex ON moz_places (rev_host);
CREATE INDEX moz_places_visitcount ON moz_places (visit_count);
CREATE INDEX moz_places_frecencyindex ON moz_places (frecency);
CREATE INDEX moz_places_lastvisitdateindex ON moz_places (last_visit_date);
CREATE UNIQUE INDEX moz_places_guid_uniqueindex ON moz_places (guid);
CREATE INDEX moz_places_originidindex ON moz_places (origin_id);
CREATE INDEX moz_historyvisits_placedateindex ON moz_historyvisits (place_id, visit_date);
CREATE INDEX moz_historyvisits_fromindex ON moz_historyvisits (from_visit);
CREATE INDEX moz_historyvisits_dateindex ON moz_historyvisits (visit_date);
CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);
CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position);
CREATE INDEX moz_bookmarks_itemlastmodifiedindex ON moz_bookmarks (fk, lastModified);
CREATE INDEX moz_bookmarks_dateaddedindex ON moz_bookmarks (dateAdded);
CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid);
CREATE UNIQUE INDEX moz_keywords_placepostdata_uniqueindex ON moz_keywords (place_id, post_data);
CREATE UNIQUE INDEX moz_annos_placeattributeindex ON moz_annos (place_id, anno_attribute_id);
CREATE UNIQUE INDEX moz_items_annos_itemattributeindex
  ON moz_items_annos (item_id, anno_attribute_id);
)sql";

// The roots as Firefox numbers and places them.
struct Root {
    // The row id that WritePlaces expects SQLite to assign; it is compared after the insert, not
    // bound.
    std::int64_t id;
    const char* guid;
    const char* title;
};
// The order matters: root________ takes id 1 first, so inserting these in turn gives ids 2 to 6
// and positions 0 to 4.
constexpr Root kRoots[] = {{2, "menu________", "menu"},
                           {3, "toolbar_____", "toolbar"},
                           {4, "tags________", "tags"},
                           {5, "unfiled_____", "unfiled"},
                           {6, "mobile______", "mobile"}};
// The id SQLite gives the first row of an empty moz_bookmarks, so root________ has to be inserted
// before anything else.
constexpr std::int64_t kRootId = 1;
// Has to equal the id of tags________ in kRoots, since WritePlaces puts the tag folders under it
// without a lookup.
constexpr std::int64_t kTagsId = 4;
constexpr std::int64_t kDate = 1765958400000000; // microseconds since 1970

// Finalizes a statement also when an exception unwinds; sqlite3_close refuses a connection that
// still has unfinalized statements.
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Reads the connection's latest error, so it has to be called before another SQLite call on the
// same connection replaces the message.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

// Compiles only the first statement in the text, since the tail pointer is not asked for. On an
// error SQLite leaves raw null, so throwing leaks nothing.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        Fail(db, sql);
    }
    return Statement(raw);
}

// Runs a statement that yields no rows, such as an INSERT, and makes it ready for the next use. A
// returned row counts as a failure too.
void Done(sqlite3* db, sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Fail(db, sqlite3_sql(statement));
    }
    sqlite3_reset(statement);
    // A reset alone keeps the old values. Item leaves fk and title unbound when they do not apply,
    // so without this a folder inserted after a bookmark would take over its fk.
    sqlite3_clear_bindings(statement);
}

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes at once, so callers may
// pass temporaries such as a fresh guid. An empty string is stored as empty text, not as NULL.
void BindText(sqlite3_stmt* statement, int at, const std::string& text) {
    sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ReversedHost(const std::string& url) {
    const std::size_t start = url.find("://");
    if (start == std::string::npos) {
        return ".";
    }
    // When no slash, question mark or hash follows the host, find_first_of returns npos; the count
    // is then huge and substr stops at the end of the string.
    std::string host = url.substr(start + 3, url.find_first_of("/?#", start + 3) - start - 3);
    std::reverse(host.begin(), host.end());
    return host + ".";
}

// Stands in for Firefox's own hash of an address: any number, the same for the same address.
std::int64_t UrlHash(const std::string& url) {
    // The shift leaves at most 48 bits of a 64-bit hash, so the signed value is never negative.
    // Two addresses may still share a number, which is why Place compares the url as well.
    return static_cast<std::int64_t>(std::hash<std::string>{}(url) >> 16);
}

// Inserts bookmarks and the places they point at, numbering ids and guids as it goes.
class Writer {
public:
    explicit Writer(sqlite3* db)
        : db_(db),
          place_(Prepare(db, "INSERT INTO moz_places (url, title, rev_host, guid, url_hash, "
                             "foreign_count, frecency, origin_id) VALUES (?, ?, ?, ?, ?, 1, 100, "
                             "NULL)")),
          findPlace_(Prepare(db, "SELECT id FROM moz_places WHERE url_hash = ? AND url = ?")),
          item_(Prepare(db, "INSERT INTO moz_bookmarks (type, fk, parent, position, title, "
                            "dateAdded, lastModified, guid, syncStatus, syncChangeCounter) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1)")),
          count_(Prepare(db, "SELECT ifnull(max(id), 0), (SELECT count(*) FROM moz_bookmarks "
                             "WHERE parent = ?) FROM moz_bookmarks")) {
        // Guids go on from what the file holds already.
        const Statement rows = Prepare(db, "SELECT (SELECT count(*) FROM moz_places) + "
                                           "(SELECT count(*) FROM moz_bookmarks)");
        // A SELECT of two counts yields exactly one row even when both tables are empty.
        sqlite3_step(rows.get());
        // A generated guid uses up one number and belongs to one row, so as long as no rows are
        // deleted the row count is at least the highest number used. A file with just the six
        // roots gives 6, and the next bookmark's place takes 7.
        guids_ = sqlite3_column_int(rows.get(), 0);
    }

    // Returns the id of the address's row in moz_places, inserting it when it is new. No index
    // makes url unique, so this lookup is what keeps a bookmark and a tag of the same address on
    // one place.
    std::int64_t Place(const std::string& url) {
        sqlite3_bind_int64(findPlace_.get(), 1, UrlHash(url));
        BindText(findPlace_.get(), 2, url);
        const bool found = sqlite3_step(findPlace_.get()) == SQLITE_ROW;
        // The column has to be read before the reset below, which ends the row.
        const std::int64_t id = found ? sqlite3_column_int64(findPlace_.get(), 0) : 0;
        sqlite3_reset(findPlace_.get());
        if (found) {
            return id;
        }
        BindText(place_.get(), 1, url);
        sqlite3_bind_null(place_.get(), 2);
        BindText(place_.get(), 3, ReversedHost(url));
        BindText(place_.get(), 4, Guid("p"));
        sqlite3_bind_int64(place_.get(), 5, UrlHash(url));
        Done(db_, place_.get());
        return sqlite3_last_insert_rowid(db_);
    }

    // The next free id and the folder's child count.
    std::pair<std::int64_t, int> Next(std::int64_t parent) {
        // The child count serves as the next position because positions start at 0. An empty table
        // still yields one row: ifnull turns the missing maximum into 0, so the next id is 1.
        sqlite3_bind_int64(count_.get(), 1, parent);
        sqlite3_step(count_.get());
        const std::pair<std::int64_t, int> next{sqlite3_column_int64(count_.get(), 0) + 1,
                                                sqlite3_column_int(count_.get(), 1)};
        sqlite3_reset(count_.get());
        return next;
    }

    // Inserts one row and returns its id. The numeric value of the enum goes into the type column,
    // an absent title becomes NULL, and an empty guid asks for a generated one.
    std::int64_t Item(PlacesItem::Type type, std::int64_t parent, int position,
                      const std::optional<std::string>& title, const std::string& url,
                      const std::string& guid) {
        sqlite3_bind_int(item_.get(), 1, static_cast<int>(type));
        if (type == PlacesItem::Type::kBookmark) {
            // Place runs its own statements while this one is half bound, which does not disturb
            // it. Folders and separators leave fk unbound and so NULL.
            sqlite3_bind_int64(item_.get(), 2, Place(url));
        }
        sqlite3_bind_int64(item_.get(), 3, parent);
        sqlite3_bind_int(item_.get(), 4, position);
        if (title) {
            BindText(item_.get(), 5, *title);
        }
        sqlite3_bind_int64(item_.get(), 6, kDate);
        sqlite3_bind_int64(item_.get(), 7, kDate);
        BindText(item_.get(), 8, guid.empty() ? Guid("b") : guid);
        Done(db_, item_.get());
        // Read only after the bookmark's own insert: Place may have inserted a row just before,
        // and the connection remembers only the last one.
        return sqlite3_last_insert_rowid(db_);
    }

    // Appends the items in order behind the folder's present children, depth first. A folder that
    // already has two children gives the first new item position 2. A new folder's id becomes the
    // parent of its own items, whose positions start again at 0.
    void Tree(std::int64_t parent, const std::vector<PlacesItem>& items) {
        int position = Next(parent).second;
        for (const PlacesItem& item : items) {
            const std::int64_t id = Item(item.type, parent, position++, item.title, item.url, {});
            if (item.type == PlacesItem::Type::kFolder) {
                Tree(id, item.children);
            }
        }
    }

private:
    // Pads to the 12 characters that the root guids have too: kind "p" with number 7 gives
    // "p00000000007". The kind must be a single letter, as the zeros go in at index 1. An int has
    // at most 10 digits, so the padding count cannot go below zero.
    std::string Guid(const char* kind) {
        std::string guid = kind + std::to_string(++guids_);
        guid.insert(1, 12 - guid.size(), '0');
        return guid;
    }

    sqlite3* db_;
    // Members are initialised in the order declared here, whatever the constructor's list says.
    Statement place_, findPlace_, item_, count_;
    int guids_ = 0;
};

// Knows only the five folders below root________; any other guid throws, root________ itself
// included.
std::int64_t RootId(const std::string& guid) {
    for (const Root& root : kRoots) {
        if (guid == root.guid) {
            return root.id;
        }
    }
    throw std::runtime_error("no root " + guid);
}

// Numbers nodes in preorder through the shared id: a folder takes its number before its children
// take theirs. With one bookmark in the bar, the bar is 1, the bookmark 2 and the next root 3.
QJsonObject ChromiumJson(const ChromiumNode& node, int& id) {
    // Elements of a braced list are evaluated from left to right, so ++id in guid happens before
    // id is read below and the two agree: the first node has a guid ending in 000000000001 and the
    // id "1".
    QJsonObject json{
        {"date_added", "13400000000000000"},
        {"date_last_used", "0"},
        {"guid", QStringLiteral("00000000-0000-4000-a000-%1").arg(++id, 12, 10, QChar('0'))},
        {"id", QString::number(id)},
        {"name", QString::fromStdString(node.name)}};
    // A non-empty url decides that this is a bookmark; children it may have are not written.
    if (!node.url.empty()) {
        json.insert("type", "url");
        json.insert("url", QString::fromStdString(node.url));
        json.insert("meta_info", QJsonObject{{"power_bookmark_meta", ""}});
        return json;
    }
    QJsonArray children;
    for (const ChromiumNode& child : node.children) {
        children.append(ChromiumJson(child, id));
    }
    json.insert("children", children);
    json.insert("date_modified", "13400000000000000");
    json.insert("type", "folder");
    return json;
}

} // namespace

// Accepts several statements separated by semicolons and stops at the first that fails. Result
// rows are dropped, as there is no callback.
void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before SQLite's buffer is freed, and the SQL is cut to 60 characters
        // so that a failing schema does not fill the message.
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(sql.substr(0, 60) + ": " + text);
    }
}

// Expects a file without these tables, as CREATE TABLE fails on one that has them. If anything
// throws before the COMMIT, closing the connection rolls the whole content back.
void WritePlaces(const fs::path& file, const PlacesTree& tree) {
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        // A failed open usually still hands back a connection, which holds the message and has to
        // be closed.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    // Declared before the Writer and so destroyed after it: the statements are finalized first,
    // and the close can succeed.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> owner(db, sqlite3_close);
    // The page size only takes effect while the database is still empty, so it comes before the
    // tables.
    Exec(db, "PRAGMA page_size = 32768; PRAGMA user_version = 78; BEGIN;");
    Exec(db, kSchema);
    Writer writer(db);
    // The first row, so it gets id 1, which is kRootId. Its parent 0 matches no row.
    writer.Item(PlacesItem::Type::kFolder, 0, 0, std::string(), {}, "root________");
    int position = 0;
    for (const Root& root : kRoots) {
        if (writer.Item(PlacesItem::Type::kFolder, kRootId, position++, std::string(root.title), {},
                        root.guid) != root.id) {
            throw std::runtime_error("roots numbered otherwise");
        }
    }
    writer.Tree(RootId("menu________"), tree.menu);
    writer.Tree(RootId("toolbar_____"), tree.toolbar);
    writer.Tree(RootId("unfiled_____"), tree.unfiled);
    writer.Tree(RootId("mobile______"), tree.mobile);
    int tagPosition = 0;
    // Addresses bookmarked in the trees above already have their place, so a tag's entry points at
    // the same row. A tag with two addresses becomes one folder holding positions 0 and 1.
    for (const auto& [tag, urls] : tree.tags) {
        const std::int64_t folder =
            writer.Item(PlacesItem::Type::kFolder, kTagsId, tagPosition++, tag, {}, {});
        int at = 0;
        for (const std::string& url : urls) {
            writer.Item(PlacesItem::Type::kBookmark, folder, at++, std::nullopt, url, {});
        }
    }
    // SQLite cannot switch to WAL inside a transaction, so the COMMIT comes first. The mode is
    // stored in the file and holds for later connections.
    Exec(db, "COMMIT; PRAGMA journal_mode = WAL;");
}

void AddPlacesBookmark(sqlite3* db, const std::string& folderGuid, const std::string& title,
                       const std::string& url) {
    // The temporary Writer finalizes its statements at the end of this line. Without an open
    // transaction the place and the bookmark commit separately; inside one they belong to it.
    Writer(db).Tree(RootId(folderGuid), {PlacesItem::Bookmark(title, url)});
}

HeldPlaces::HeldPlaces(const fs::path& file, const std::string& journalMode) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // Exclusive mode takes no lock by itself, it keeps those that later reads and writes take; the
    // closing SELECT makes sure that there is a read. Without automatic checkpoints a commit does
    // not move the log into places.sqlite.
    Exec(db_, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = " + journalMode +
                  "; PRAGMA wal_autocheckpoint = 0; SELECT count(*) FROM moz_bookmarks;");
}

// Calls sqlite3_exec directly and ignores its result, because Exec throws and a destructor must
// not. Statements that a test prepared on Db() have to be finalized before this, or the close is
// refused.
HeldPlaces::~HeldPlaces() {
    if (inTransaction_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db_);
}

// Has to come before the first Uncommitted(): once the transaction is open, this bookmark would
// join it and be rolled back at the end.
void HeldPlaces::Committed(const std::string& title, const std::string& url) {
    AddPlacesBookmark(db_, "menu________", title, url);
}

void HeldPlaces::Uncommitted(const std::string& title, const std::string& url) {
    // SQLite does not nest BEGIN, so a second one would fail. The flag is set only after BEGIN
    // succeeded, so the destructor rolls back only what was begun.
    if (!inTransaction_) {
        Exec(db_, "BEGIN EXCLUSIVE");
        inTransaction_ = true;
    }
    AddPlacesBookmark(db_, "menu________", title, url);
    // The dirty pages leave the cache before the transaction ends: the journal is synced
    // first, then the pages go to places.sqlite (or to the log in WAL mode).
    if (sqlite3_db_cacheflush(db_) != SQLITE_OK) {
        Fail(db_, "flushing the unfinished change");
    }
}

void WriteChromiumBookmarks(const fs::path& file, const std::vector<ChromiumNode>& bar,
                            const std::vector<ChromiumNode>& other,
                            const std::vector<ChromiumNode>& synced) {
    // One counter runs through the three roots, so ids do not repeat within the file.
    int id = 0;
    QJsonObject roots;
    const std::pair<const char*, const std::vector<ChromiumNode>*> parts[] = {
        {"bookmark_bar", &bar}, {"other", &other}, {"synced", &synced}};
    // Matched to parts by index, so both lists have to keep the same order.
    const char* names[] = {"Bookmarks bar", "Other bookmarks", "Mobile bookmarks"};
    int at = 0;
    for (const auto& [key, nodes] : parts) {
        roots.insert(key, ChromiumJson(ChromiumNode::Folder(names[at++], *nodes), id));
    }
    const QJsonObject document{
        {"checksum", "0123456789abcdef0123456789abcdef"}, {"roots", roots}, {"version", 1}};
    WriteText(file, QJsonDocument(document).toJson().toStdString());
}

// For the folders "a" and "b" this gives [Profile0] with Path=a and Default=1, then [Profile1]
// with Path=b and no Default line.
void WriteProfilesIni(const fs::path& root, const std::vector<std::string>& folders) {
    std::string ini;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        ini += "[Profile" + std::to_string(i) + "]\nName=profile" + std::to_string(i) +
               "\nIsRelative=1\nPath=" + folders[i] + (i == 0 ? "\nDefault=1" : "") + "\n\n";
    }
    ini += "[General]\nStartWithLastProfile=1\nVersion=2\n";
    // Without this check an empty list would be read at index 0; it gives a file with the
    // [General] section alone.
    if (!folders.empty()) {
        ini += "\n[Install4F96D1932A9F858E]\nDefault=" + folders[0] + "\nLocked=1\n";
    }
    WriteText(root / "profiles.ini", ini);
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // The flush brings a write error to light here, where the stream's destructor would swallow
    // it. A file that could not be opened ends up here too, as the stream is then already in a
    // failed state.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace pagebell::test
