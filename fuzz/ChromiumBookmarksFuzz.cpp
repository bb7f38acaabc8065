// A Chromium-family "Bookmarks" file (JSON), read as the favourites command reads each
// profile's. Any bytes give bookmarks or a reason, never both; every address offered is well
// formed; each bookmark comes from a node of its own, so there are never more of them than the
// bytes can hold.
#include "FuzzFiles.h"
#include "WebAddressCheck.h"

#include "platform/linux/ChromiumBookmarks.h"

#include <cstdio>
#include <cstdlib>

using namespace pagebell;

namespace {

// The smallest node that gives a bookmark.
constexpr std::string_view kSmallestBookmark = R"({"type":"url","url":"http://a"})";

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "Chromium bookmarks invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = fuzz::ScratchFolder() / "Bookmarks";
    fuzz::WriteFile(file, fuzz::AsText(data, size));
    std::vector<Bookmark> bookmarks;
    const std::string why = ReadChromiumBookmarks(file, bookmarks);
    Check(why.empty() || bookmarks.empty(), "a file that cannot be read gives bookmarks");
    Check(bookmarks.size() * kSmallestBookmark.size() <= size,
          "more bookmarks than the file has nodes");
    for (const Bookmark& bookmark : bookmarks) {
        fuzz::CheckOfferedAddress(bookmark.url, "Chromium bookmarks");
    }
    return 0;
}
