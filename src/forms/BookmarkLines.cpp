/*
 * Appends browser bookmarks to a harvest whose lines may already hold some of the same addresses.
 * A set of normalised addresses, filled first from the existing lines and then by each bookmark
 * accepted, decides what is new. The normalised form serves only that comparison; the new line is
 * made from the bookmark's address as it came.
 */
#include "forms/BookmarkLines.h"

#include "store/AsciiText.h"
#include "store/CommaText.h"
#include "store/Cp932.h"
#include "store/InstallFile.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <unordered_set>

namespace pagebell {
namespace {

// The same address in the form every list writes it: scheme and host (the whole authority)
// in lower case, "/" for an empty path.
std::string AddressKey(std::string address) {
    const std::size_t start = address.find("://");
    if (start == std::string::npos) {
        return address;
    }
    std::size_t end = address.find_first_of("/?#", start + 3);
    if (end == std::string::npos) {
        end = address.size();
    }
    AsciiLowerInPlace(address, end);
    if (end == address.size() || address[end] != '/') {
        address.insert(address.begin() + static_cast<std::ptrdiff_t>(end), '/');
    }
    return address;
}

std::string KeyName(const Bookmark& bookmark, bool& replaced) {
    QString title = QString::fromStdString(bookmark.title).trimmed();
    if (title.isEmpty()) {
        title = QUrl(QString::fromStdString(bookmark.url)).host();
    }
    // Counted in code points, so the cut cannot split a surrogate pair: 300 characters become 254
    // and the "…", while 255 stay whole.
    QList<uint> characters = title.toUcs4();
    if (static_cast<std::size_t>(characters.size()) > kBookmarkKeyLimit) {
        characters.resize(kBookmarkKeyLimit - 1);
        characters.push_back(U'…');
        title = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                  characters.size());
    }
    return KeyNameToCp932(title.toStdString(), replaced);
}

} // namespace

void AddBookmarkLines(FavoritesHarvest& harvest, const BookmarkHarvest& bookmarks) {
    std::unordered_set<std::string> offered;
    for (const std::string& line : harvest.lines) {
        const std::vector<std::string> fields = SplitCommaText(line);
        if (fields.size() > 1) {
            offered.insert(AddressKey(fields[1]));
        }
    }
    // Every line has an origin, even one added without it, so that each bookmark's origin
    // stands beside its own line.
    harvest.origins.resize(harvest.lines.size());
    for (const Bookmark& bookmark : bookmarks.bookmarks) {
        // The insert both tests and records, so a later bookmark of the same address is dropped
        // too; equal titles with different addresses both stay.
        if (!offered.insert(AddressKey(bookmark.url)).second) {
            continue;
        }
        bool replaced = false;
        const std::string key = KeyName(bookmark, replaced);
        if (replaced) {
            harvest.renamed.push_back(bookmark.title);
        }
        harvest.lines.push_back(HarvestedLine(key, bookmark.url));
        harvest.origins.push_back({HarvestOrigin::Kind::kBrowser, bookmark.source});
    }
    harvest.problems.insert(harvest.problems.end(), bookmarks.problems.begin(),
                            bookmarks.problems.end());
}

} // namespace pagebell
