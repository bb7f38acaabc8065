#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace pagebell::test {

// A node of a Firefox bookmarks tree.
struct PlacesItem {
    enum class Type { kBookmark = 1, kFolder = 2, kSeparator = 3 };
    Type type = Type::kBookmark;
    std::optional<std::string> title; // NULL in the database when absent
    std::string url;
    std::vector<PlacesItem> children;

    static PlacesItem Bookmark(std::optional<std::string> title, std::string url) {
        return {Type::kBookmark, std::move(title), std::move(url), {}};
    }
    static PlacesItem Folder(std::string title, std::vector<PlacesItem> children) {
        return {Type::kFolder, std::move(title), {}, std::move(children)};
    }
    static PlacesItem Separator() { return {Type::kSeparator, std::nullopt, {}, {}}; }
};

// What a profile's places.sqlite holds under each of Firefox's roots, and its tags: each tag
// is a folder under the tags root holding one untitled bookmark per tagged address.
struct PlacesTree {
    std::vector<PlacesItem> menu;
    std::vector<PlacesItem> toolbar;
    std::vector<PlacesItem> unfiled;
    std::vector<PlacesItem> mobile;
    std::vector<std::pair<std::string, std::vector<std::string>>> tags;
};

// Writes a places.sqlite as Firefox makes it: its tables with their columns and indexes, the
// six roots (root________, menu________, toolbar_____, tags________, unfiled_____,
// mobile______) and the given bookmarks. Throws std::runtime_error on an SQLite error.
void WritePlaces(const std::filesystem::path& file, const PlacesTree& tree);

// Runs SQL on an open database; throws std::runtime_error with SQLite's message on failure.
void Exec(sqlite3* db, const std::string& sql);

// Adds one bookmark at the end of the folder with this guid (menu________, say).
void AddPlacesBookmark(sqlite3* db, const std::string& folderGuid, const std::string& title,
                       const std::string& url);

// A running Firefox, as far as its lock goes: a connection that holds places.sqlite in
// exclusive locking mode for the whole test, with the journal mode given ("WAL" as Firefox
// uses, or "DELETE"). Committed() bookmarks are written (in WAL mode they stay in the log,
// never checkpointed); then a write transaction is left open with Uncommitted() bookmarks,
// whose pages are written out at once, as a change too big for the page cache is: in WAL mode
// into the log as frames of no commit, in DELETE mode in place into places.sqlite itself,
// while the rollback journal beside it (hot, as after a crash) keeps the committed pages.
// Either way places.sqlite alone no longer reads as committed: only with its companion file.
class HeldPlaces {
public:
    HeldPlaces(const std::filesystem::path& file, const std::string& journalMode);
    ~HeldPlaces();
    HeldPlaces(const HeldPlaces&) = delete;
    HeldPlaces& operator=(const HeldPlaces&) = delete;

    void Committed(const std::string& title, const std::string& url);
    // Begins the write transaction on the first call; writes its pages out on every call.
    void Uncommitted(const std::string& title, const std::string& url);
    sqlite3* Db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
};

// A node of a Chromium-family bookmarks tree: a folder when it has no url.
struct ChromiumNode {
    std::string name;
    std::string url;
    std::vector<ChromiumNode> children;

    static ChromiumNode Url(std::string name, std::string url) {
        return {std::move(name), std::move(url), {}};
    }
    static ChromiumNode Folder(std::string name, std::vector<ChromiumNode> children) {
        return {std::move(name), {}, std::move(children)};
    }
};

// Writes a Bookmarks file as Chromium does, with the roots bookmark_bar, other and synced.
void WriteChromiumBookmarks(const std::filesystem::path& file, const std::vector<ChromiumNode>& bar,
                            const std::vector<ChromiumNode>& other,
                            const std::vector<ChromiumNode>& synced);

// Writes a profiles.ini in `root` naming each folder (relative to root) as a profile, the
// first one as default, with an [Install...] section as Firefox adds.
void WriteProfilesIni(const std::filesystem::path& root, const std::vector<std::string>& folders);

void WriteText(const std::filesystem::path& file, const std::string& text);

} // namespace pagebell::test
