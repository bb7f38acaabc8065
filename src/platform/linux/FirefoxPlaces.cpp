#include "platform/linux/FirefoxPlaces.h"

#include "platform/linux/BookmarkAddress.h"
#include "platform/linux/PlacesScratch.h"
#include "platform/linux/PlacesSnapshot.h"
#include "platform/linux/ProfileFile.h"
#include "store/AsciiText.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

constexpr int kTypeBookmark = 1;
constexpr int kTypeFolder = 2;
constexpr const char* kRootGuid = "root________";
constexpr const char* kTagsGuid = "tags________";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct Item {
    std::int64_t id = 0;
    std::int64_t parent = 0;
    int type = 0;
    std::string title;
    std::string url;
    std::string guid;
};

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// The reason in `error` when it cannot be opened.
Db Open(const std::string& uri, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (result != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(result);
        return nullptr;
    }
    return db;
}

// SQLite's heap, held while a database is read to what its files can explain: a damaged cell
// may claim gigabytes, and SQLite makes room for the page numbers of its overflow chain (tens
// of megabytes) before it finds that the file holds no such chain. Beyond the bound an
// allocation fails and the read stops as out of memory. Only this reader uses SQLite.
class HeapBound {
public:
    explicit HeapBound(std::uintmax_t fileBytes)
        : softBefore_(sqlite3_soft_heap_limit64(-1)),
          hardBefore_(sqlite3_hard_heap_limit64(Bound(fileBytes))) {}
    ~HeapBound() {
        sqlite3_hard_heap_limit64(hardBefore_);
        sqlite3_soft_heap_limit64(softBefore_);
    }
    HeapBound(const HeapBound&) = delete;
    HeapBound& operator=(const HeapBound&) = delete;

private:
    // The page cache, the sort and the rows in hand of any real database, and room for values
    // as long as the files.
    static sqlite3_int64 Bound(std::uintmax_t fileBytes) {
        constexpr std::uintmax_t kWorkingRoom = std::uintmax_t{16} << 20;
        return static_cast<sqlite3_int64>(kWorkingRoom +
                                          2 * std::min(fileBytes, std::uintmax_t{1} << 40));
    }

    sqlite3_int64 softBefore_;
    sqlite3_int64 hardBefore_;
};

// The reason of the last failure. Out of memory under the HeapBound means a file that claims
// more than it holds: it is said to be damaged.
std::string Reason(sqlite3* db) {
    return sqlite3_errcode(db) == SQLITE_NOMEM ? sqlite3_errstr(SQLITE_CORRUPT)
                                               : sqlite3_errmsg(db);
}

// A view is refused, since a table's name may stand for a query that makes rows without end,
// and so is anything in the schema that calls functions with side effects.
void RefuseWhatRunsQueries(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Every bookmark, folder and separator, in each folder's order.
std::string ReadItems(sqlite3* db, std::vector<Item>& items) {
    sqlite3_stmt* raw = nullptr;
    const char* query = "SELECT b.id, b.parent, b.type, b.title, p.url, b.guid "
                        "FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk "
                        "ORDER BY b.parent, b.position, b.id";
    if (sqlite3_prepare_v2(db, query, -1, &raw, nullptr) != SQLITE_OK) {
        return Reason(db);
    }
    const Statement statement(raw);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        items.push_back({sqlite3_column_int64(raw, 0), sqlite3_column_int64(raw, 1),
                         sqlite3_column_int(raw, 2), Text(raw, 3), Text(raw, 4), Text(raw, 5)});
    }
    return step == SQLITE_DONE ? std::string() : Reason(db);
}

// Depth first from the root, each folder's children in their order; the tags root and what
// lies below it are left out, and so is anything a damaged file puts in a loop.
void Walk(const std::vector<Item>& items, std::vector<Bookmark>& out) {
    std::unordered_map<std::int64_t, std::vector<const Item*>> children;
    std::unordered_set<std::int64_t> ids;
    for (const Item& item : items) {
        children[item.parent].push_back(&item);
        ids.insert(item.id);
    }
    std::vector<const Item*> roots;
    for (const Item& item : items) {
        if (item.guid == kRootGuid) {
            roots.push_back(&item);
        }
    }
    if (roots.empty()) { // no root by name: whatever hangs from no known folder
        for (const Item& item : items) {
            if (!ids.count(item.parent)) {
                roots.push_back(&item);
            }
        }
    }
    std::unordered_set<std::int64_t> seen;
    std::vector<const Item*> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        const Item& item = *pending.back();
        pending.pop_back();
        if (!seen.insert(item.id).second || item.guid == kTagsGuid) {
            continue;
        }
        if (item.type == kTypeBookmark) {
            if (auto url = WebAddress(QString::fromStdString(item.url))) {
                out.push_back({item.title, std::move(*url), {}});
            }
        } else if (item.type == kTypeFolder || item.guid == kRootGuid) {
            if (const auto found = children.find(item.id); found != children.end()) {
                pending.insert(pending.end(), found->second.rbegin(), found->second.rend());
            }
        }
    }
}

// `fileBytes`: the size of the database and of the files beside it that are read with it.
std::string ReadOpen(const std::string& uri, int flags, std::uintmax_t fileBytes,
                     std::vector<Bookmark>& out) {
    const HeapBound bound(fileBytes);
    std::string error;
    const Db db = Open(uri, flags, error);
    if (!db) {
        return error;
    }
    RefuseWhatRunsQueries(db.get());
    if (flags & SQLITE_OPEN_READWRITE) {
        // A private copy, thrown away afterwards: nothing needs to reach the disk.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db.get(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    }
    std::vector<Item> items;
    if (error = ReadItems(db.get(), items); !error.empty()) {
        return error;
    }
    Walk(items, out);
    return {};
}

// Whether a write-ahead log or a rollback journal with something in it lies beside the
// database; the reason in `why` when one is there that may not be read.
bool HasCompanion(const fs::path& places, std::string& why) {
    bool found = false;
    for (const char* suffix : kPlacesCompanions) {
        const fs::path companion = places.string() + suffix;
        const ProfileFile file = OpenProfileFile(companion, kPlacesLimit);
        if (file.why.empty()) {
            found = found || file.info.st_size > 0;
        } else if (file.error != ENOENT) {
            why = QCoreApplication::translate("FirefoxPlaces", "「%1」: %2")
                      .arg(QString::fromStdString(companion.filename().string()),
                           QString::fromStdString(file.why))
                      .toStdString();
        }
    }
    return found;
}

// The database and the files beside it copied, as one state, into a private folder and read
// there, where SQLite replays the log (or rolls back an unfinished change) as on any open.
std::string ReadCopy(const fs::path& places, const PlacesReading& reading,
                     std::vector<Bookmark>& out) {
    std::string why;
    const std::unique_ptr<PlacesScratch> scratch = PlacesScratch::Make(reading.scratchRoot, why);
    if (!scratch) {
        return why;
    }
    if (why = CopyPlacesAsOneState(places, scratch->Folder(), reading.afterCopying); !why.empty()) {
        return why;
    }
    std::uintmax_t copied = 0;
    std::error_code error;
    for (fs::directory_iterator it(scratch->Folder(), error), end; !error && it != end;
         it.increment(error)) {
        const std::uintmax_t size = it->file_size(error);
        copied += error ? 0 : size;
    }
    return ReadOpen((scratch->Folder() / "places.sqlite").string(), SQLITE_OPEN_READWRITE, copied,
                    out);
}

} // namespace

std::string ImmutableSqliteUri(const fs::path& file) {
    return "file://" + PercentEncoded(fs::absolute(file).string(), KeepPathByte) + "?immutable=1";
}

std::string ReadFirefoxPlaces(const fs::path& places, std::vector<Bookmark>& out,
                              const PlacesReading& reading) {
    RemoveAbandonedCopies(reading.scratchRoot);
    const ProfileFile database = OpenProfileFile(places, kPlacesLimit);
    if (!database.why.empty()) {
        return database.why;
    }
    std::string why;
    const bool hasCompanion = HasCompanion(places, why);
    if (!why.empty()) {
        return why;
    }
    if (hasCompanion) {
        return ReadCopy(places, reading, out);
    }
    // SQLite opens it by its name once more, a moment after it was found a regular file here.
    return ReadOpen(ImmutableSqliteUri(places), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                    static_cast<std::uintmax_t>(database.info.st_size), out);
}

} // namespace pagebell
