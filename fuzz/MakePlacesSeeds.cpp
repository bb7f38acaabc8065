// Writes the seed places.sqlite inputs (PlacesInput.h), made by SQLite itself, into the folder
// given:
//   make_places_seeds fuzz/corpus/firefox_places
// Small pages and only the two tables that bookmarks are read from keep each seed to a few
// kilobytes, well within the fuzzer's input size.
#include "PlacesInput.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema = R"sql(
PRAGMA page_size = 512;
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,
  last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,
  dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0,
  syncChangeCounter INTEGER NOT NULL DEFAULT 1);
)sql";

// Firefox's roots, as it numbers them.
constexpr const char* kRoots = R"sql(
INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES
  (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),
  (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),
  (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', 'mobile______');
)sql";

// A menu with a separator, nested folders, a query and a file; an untitled bookmark on the
// toolbar, an FTP one among the unfiled, a tag.
constexpr const char* kBookmarks = R"sql(
INSERT INTO moz_places (id, url, guid) VALUES
  (1, 'https://www.mozilla.org/', 'p00000000001'), (2, 'https://daily.example/', 'p00000000002'),
  (3, 'http://bottom.example/', 'p00000000003'), (4, 'place:sort=8&maxResults=10', 'p00000000004'),
  (5, 'file:///home/user/notes.html', 'p00000000005'),
  (6, 'https://xn--wgv71a.example/%E3%83%91', 'p00000000006'),
  (7, 'ftp://ftp.example/pub/', 'p00000000007');
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
  (7, 1, 1, 2, 0, 'Mozilla', 'b00000000007'), (8, 3, NULL, 2, 1, NULL, 'b00000000008'),
  (9, 2, NULL, 2, 2, 'News', 'b00000000009'), (10, 1, 2, 9, 0, 'Daily', 'b00000000010'),
  (11, 2, NULL, 9, 1, 'Deep', 'b00000000011'), (12, 1, 3, 11, 0, 'Bottom', 'b00000000012'),
  (13, 1, 4, 2, 3, 'Most visited', 'b00000000013'), (14, 1, 5, 2, 4, 'Files', 'b00000000014'),
  (15, 1, 6, 3, 0, NULL, 'b00000000015'), (16, 1, 7, 5, 0, 'FTP', 'b00000000016'),
  (17, 2, NULL, 4, 0, 'reading', 'b00000000017'), (18, 1, 2, 17, 0, NULL, 'b00000000018');
)sql";

// What a damaged file may hold: no root by name, two folders inside each other, a bookmark
// whose folder is gone.
constexpr const char* kNoRoot = R"sql(
INSERT INTO moz_places (id, url, guid) VALUES (1, 'https://loop.example/', 'p00000000001'),
  (2, 'https://orphan.example/', 'p00000000002');
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
  (1, 2, NULL, 2, 0, 'A', 'b00000000001'), (2, 2, NULL, 1, 0, 'B', 'b00000000002'),
  (3, 1, 1, 1, 1, 'In the loop', 'b00000000003'), (4, 1, 2, 99, 0, 'Orphan', 'b00000000004');
)sql";

// Bookmarks added while Firefox runs: committed, but only in the write-ahead log.
constexpr const char* kSinceCheckpoint = R"sql(
INSERT INTO moz_places (id, url, guid) VALUES (2, 'https://since.example/', 'p00000000002'),
  (3, 'https://also.example/a?b=1#c', 'p00000000003');
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
  (8, 1, 2, 2, 1, 'Since the checkpoint', 'b00000000008'),
  (9, 1, 3, 3, 0, 'Also', 'b00000000009');
)sql";

constexpr const char* kBeforeCheckpoint = R"sql(
INSERT INTO moz_places (id, url, guid) VALUES (1, 'https://before.example/', 'p00000000001');
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES
  (7, 1, 1, 2, 0, 'Before', 'b00000000007');
)sql";

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "make_places_seeds: %s\n", message ? message : "?");
        std::exit(1);
    }
}

sqlite3* Open(const fs::path& file) {
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "make_places_seeds: cannot open %s\n", file.c_str());
        std::exit(1);
    }
    return db;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Spit(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A database as a closed Firefox leaves it: no log beside it.
void Database(const fs::path& work, const fs::path& seed, const char* rows) {
    const fs::path file = work / "places.sqlite";
    sqlite3* db = Open(file);
    Exec(db, kSchema);
    Exec(db, rows);
    sqlite3_close(db);
    Spit(seed, Slurp(file));
}

// A database as a running Firefox keeps it: in WAL mode, the last bookmarks only in the log.
void DatabaseWithLog(const fs::path& work, const fs::path& seed) {
    const fs::path file = work / "places.sqlite";
    sqlite3* db = Open(file);
    Exec(db, kSchema);
    Exec(db, "PRAGMA journal_mode = WAL");
    Exec(db, kRoots);
    Exec(db, kBeforeCheckpoint);
    Exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint = 0");
    Exec(db, kSinceCheckpoint);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    Spit(seed, pagebell::fuzz::JoinPlacesInput(Slurp(file), Slurp(file.string() + "-wal")));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_places_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const fs::path work = fs::temp_directory_path() / "pagebell-places-seeds";
    fs::create_directories(work);
    Database(work, folder / "bookmarks.places", (std::string(kRoots) + kBookmarks).c_str());
    Database(work, folder / "no-root.places", kNoRoot);
    DatabaseWithLog(work, folder / "in-log.places");
    fs::remove_all(work);
    return 0;
}
