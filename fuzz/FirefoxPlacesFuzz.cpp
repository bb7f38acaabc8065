// A Firefox places.sqlite, with or without a write-ahead log beside it (PlacesInput.h), in a
// profile folder of its own, read as the favourites command reads it: opened immutable when
// alone, copied with its log to a private folder otherwise. Any bytes give bookmarks or a
// reason, never both; every address offered is well formed; the profile is left as it was,
// byte for byte and with no file added (the browser's files are never written), and no copy
// of it is left behind.
#include "FuzzFiles.h"
#include "PlacesInput.h"
#include "WebAddressCheck.h"

#include "platform/linux/FirefoxPlaces.h"
#include "platform/linux/PlacesScratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

using namespace pagebell;

namespace fs = std::filesystem;

namespace {

const fs::path& Profile() {
    static const fs::path profile = fuzz::ScratchFolder() / "profile";
    return profile;
}

// Where the copies are made.
const fs::path& Copies() {
    static const fs::path copies = fuzz::ScratchFolder() / "copies";
    return copies;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "places.sqlite invariant broken: %s\n", what);
        std::abort();
    }
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(Profile());
    fs::create_directories(Copies());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& profile = Profile();

    const fuzz::PlacesFiles input = fuzz::SplitPlacesInput(fuzz::AsText(data, size));
    std::map<std::string, std::string> written{{"places.sqlite", std::string(input.database)}};
    fuzz::WriteFile(profile / "places.sqlite", input.database);
    if (input.log) {
        written["places.sqlite-wal"] = std::string(*input.log);
        fuzz::WriteFile(profile / "places.sqlite-wal", *input.log);
    } else {
        fs::remove(profile / "places.sqlite-wal");
    }

    std::vector<Bookmark> bookmarks;
    const std::string why =
        ReadFirefoxPlaces(profile / "places.sqlite", bookmarks, PlacesReading{Copies(), {}});
    Check(why.empty() || bookmarks.empty(), "a database that cannot be read gives bookmarks");
    for (const Bookmark& bookmark : bookmarks) {
        fuzz::CheckOfferedAddress(bookmark.url, "places.sqlite");
    }
    Check(Files(profile) == written, "the profile was written to");
    const fs::path base = PlacesScratchBase(Copies());
    Check(!fs::exists(base) || fs::is_empty(base), "a copy of the profile was left behind");
    return 0;
}
