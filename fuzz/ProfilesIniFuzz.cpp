// Firefox's profiles.ini, read as the favourites command finds the browsers' profiles, in a
// home of its own: its Firefox folder holds a profile in use and one never used, and beside
// that folder lies a profile that only a path leaving the folder could reach. Any bytes give
// profiles and problems; each [Profile...] group gives at most one of them; every profile is
// Firefox's places.sqlite, named by an absolute path, in a folder that is there, found once;
// the profile beside the Firefox folder is never found.
#include "FuzzFiles.h"

#include "platform/linux/BrowserProfiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace pagebell;

namespace fs = std::filesystem;

namespace {

const fs::path& Home() {
    static const fs::path home = fuzz::ScratchFolder() / "home";
    return home;
}

fs::path Firefox() {
    return Home() / ".mozilla/firefox";
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "profiles.ini invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(Firefox() / "abc.default-release");
    fuzz::WriteFile(Firefox() / "abc.default-release/places.sqlite", "in use");
    fs::create_directories(Firefox() / "fresh.default");
    fs::create_directories(Home() / "outside");
    fuzz::WriteFile(Home() / "outside/places.sqlite", "outside the Firefox folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    fuzz::WriteFile(Firefox() / "profiles.ini", text);
    std::vector<std::string> problems;
    const std::vector<BrowserProfile> profiles =
        FindBrowserProfiles(Home(), Home() / ".config", problems);

    const auto groups = static_cast<std::size_t>(std::count(text.begin(), text.end(), '['));
    Check(profiles.size() + problems.size() <= std::max<std::size_t>(groups, 1),
          "more profiles and problems than the file has groups");
    std::set<fs::path> seen;
    for (const BrowserProfile& profile : profiles) {
        Check(profile.store == BrowserProfile::Store::kFirefoxPlaces &&
                  profile.browser == "Firefox",
              "a profile of another browser");
        Check(profile.file.filename() == "places.sqlite", "a profile's file is no places.sqlite");
        Check(profile.file.is_absolute(), "a profile named by a path relative to no folder");
        Check(fs::is_directory(profile.file.parent_path()), "a profile whose folder is not there");
        Check(seen.insert(fs::weakly_canonical(profile.file)).second, "a profile found twice");
        Check(fs::weakly_canonical(profile.file) !=
                  fs::weakly_canonical(Home() / "outside/places.sqlite"),
              "a relative path left the Firefox folder");
    }
    return 0;
}
