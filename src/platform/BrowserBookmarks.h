#pragma once

#include <string>
#include <vector>

namespace pagebell {

// One bookmark of a web browser.
struct Bookmark {
    std::string title; // UTF-8 as the browser keeps it; may be empty
    std::string url;   // an http or https address in ASCII (percent-encoded, IDN hosts in punycode)
    std::string source{}; // where it was found, for the user: the browser and its profile (UTF-8)
};

struct BookmarkHarvest {
    // Every browser profile's bookmarks, profile after profile, each in the browser's own order.
    std::vector<Bookmark> bookmarks;
    // Profiles and files that could not be read, each with the reason (UTF-8).
    std::vector<std::string> problems;
};

// The bookmarks kept by the web browsers installed for the user.
class BrowserBookmarks {
public:
    virtual ~BrowserBookmarks() = default;
    // Reads every profile of every browser found. A profile that cannot be read is described
    // in `problems`; the others are still read.
    virtual BookmarkHarvest Collect() const = 0;
};

// Knows of no browser: offers nothing and has nothing to report.
class NoBrowsers final : public BrowserBookmarks {
public:
    BookmarkHarvest Collect() const override { return {}; }
};

// One of those, for whoever has no browsers to hand.
const BrowserBookmarks& NoBrowserBookmarks();

} // namespace pagebell
