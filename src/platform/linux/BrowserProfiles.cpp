/*
 * Finds the bookmark stores of the browsers in a user's home and configuration folders, without
 * opening the stores themselves. Firefox profiles come from each root's profiles.ini,
 * Chromium-family ones from listing the folders under each root. The searches share a set of
 * resolved paths, so a place reached by two routes is returned once, under the route tried first.
 * A failure adds a sentence to problems and the search goes on, while a browser that isn't there
 * is passed over silently.
 */
#include "platform/linux/BrowserProfiles.h"

#include "platform/linux/ProfileFile.h"

#include <QCoreApplication>

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFirefox = "Firefox";

// A profiles.ini takes a few lines a profile: this is thousands of them.
constexpr std::uintmax_t kIniLimit = std::uintmax_t{1} << 20;

// One browser with the folder names from which its ordinary and Flatpak roots are built.
struct ChromiumFamily {
    const char* browser;
    const char* folder;  // under the XDG configuration folder
    const char* flatpak; // the Flatpak application id
};

// FindBrowserProfiles takes the first entry for the snap root as well, so Chromium must stay at
// index 0.
constexpr ChromiumFamily kChromiumFamily[] = {
    {"Chromium", "chromium", "org.chromium.Chromium"},
    {"Google Chrome", "google-chrome", "com.google.Chrome"},
    {"Brave", "BraveSoftware/Brave-Browser", "com.brave.Browser"},
    {"Microsoft Edge", "microsoft-edge", "com.microsoft.Edge"},
    {"Vivaldi", "vivaldi", "com.vivaldi.Vivaldi"},
};

// Both files may exist in one profile, and each is then returned as a store of its own.
constexpr const char* kChromiumStores[] = {"Bookmarks", "AccountBookmarks"};

// This and the next three types let unique_ptr release GLib objects, each with the matching free
// function, on every early return and continue.
struct FreeKeyFile {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
struct FreeStrv {
    void operator()(gchar** list) const { g_strfreev(list); }
};
struct FreeString {
    void operator()(gchar* text) const { g_free(text); }
};
struct FreeError {
    void operator()(GError* error) const { g_error_free(error); }
};

// A path made only of names, none of them "..": it stays inside the folder it is relative to.
bool StaysInside(const fs::path& relative) {
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
    return !relative.empty() && relative.is_relative() &&
           std::none_of(relative.begin(), relative.end(),
                        [](const fs::path& part) { return part == ".."; });
}

QString Shown(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Each profile folder of a profiles.ini, in the file's order.
void FirefoxProfiles(const fs::path& root, std::set<fs::path>& seen,
                     std::vector<BrowserProfile>& profiles, std::vector<std::string>& problems) {
    const fs::path ini = root / "profiles.ini";
    std::string why;
    int reason = 0;
    const std::string text = ReadProfileFile(ini, kIniLimit, why, &reason);
    // No profiles.ini means no Firefox under this root, which is the usual case for most of the
    // roots and no problem to report.
    if (reason == ENOENT) {
        return;
    }
    if (!why.empty()) {
        problems.push_back(
            QCoreApplication::translate("BrowserProfiles", "%1: 「%2」を読み込めません: %3")
                .arg(QString::fromLatin1(kFirefox), Shown(ini), QString::fromStdString(why))
                .toStdString());
        return;
    }
    const std::unique_ptr<GKeyFile, FreeKeyFile> file(g_key_file_new());
    GError* raw = nullptr;
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, &raw)) {
        // GLib sets the error only on failure, and the caller must then free it.
        const std::unique_ptr<GError, FreeError> error(raw);
        problems.push_back(
            QCoreApplication::translate("BrowserProfiles", "%1: 「%2」を読み込めません: %3")
                .arg(QString::fromLatin1(kFirefox), Shown(ini), QString::fromUtf8(error->message))
                .toStdString());
        return;
    }
    const std::unique_ptr<gchar*, FreeStrv> groups(g_key_file_get_groups(file.get(), nullptr));
    for (gchar** group = groups.get(); *group; ++group) {
        // Passes over the sections that describe no profile, such as "General".
        if (!g_str_has_prefix(*group, "Profile")) {
            continue;
        }
        // Null when the key is missing; no GError is asked for because the test below covers that
        // case.
        const std::unique_ptr<gchar, FreeString> path(
            g_key_file_get_string(file.get(), *group, "Path", nullptr));
        const std::unique_ptr<gchar, FreeString> relative(
            g_key_file_get_string(file.get(), *group, "IsRelative", nullptr));
        if (!path || !*path.get()) {
            problems.push_back(
                QCoreApplication::translate("BrowserProfiles", "%1: 「%2」の[%3]にPathがありません")
                    .arg(QString::fromLatin1(kFirefox), Shown(ini), QString::fromUtf8(*group))
                    .toStdString());
            continue;
        }
        fs::path folder = path.get();
        // Only the exact value "1" makes a path relative; a missing key counts as not relative, so
        // the path must then be absolute.
        const bool isRelative = relative && std::string_view(relative.get()) == "1";
        // A path not marked relative is a place of its own; one that is not absolute would be
        // taken from wherever the program happens to run, and Firefox does not use it either.
        if (isRelative ? !StaysInside(folder) : !folder.is_absolute()) {
            problems.push_back(
                QCoreApplication::translate("BrowserProfiles",
                                            "%1: 「%2」の[%3]のPathがフォルダの外を指しています")
                    .arg(QString::fromLatin1(kFirefox), Shown(ini), QString::fromUtf8(*group))
                    .toStdString());
            continue;
        }
        if (isRelative) {
            folder = root / folder;
        }
        std::error_code error;
        const fs::path canonical = fs::weakly_canonical(folder, error);
        // Resolving links first makes one folder reached through two roots, say by a symbolic
        // link, a single entry. When resolving fails, the path as written serves as the key. This
        // comes before the existence check, so a missing folder listed twice is reported once.
        if (!seen.insert(error ? folder : canonical).second) {
            continue;
        }
        if (!fs::is_directory(folder, error)) {
            problems.push_back(
                QCoreApplication::translate("BrowserProfiles", "%1: プロファイル「%2」がありません")
                    .arg(QString::fromLatin1(kFirefox), Shown(folder))
                    .toStdString());
            continue;
        }
        // A profile that was never used (Firefox makes two at first) has no database yet:
        // it holds no bookmarks. One that is there but not a file is read, and reported.
        const fs::path places = folder / "places.sqlite";
        // symlink_status looks at the link itself, so a dangling link counts as present and goes
        // on to the reader instead of passing for an unused profile.
        if (fs::symlink_status(places, error).type() == fs::file_type::not_found) {
            continue;
        }
        profiles.push_back({BrowserProfile::Store::kFirefoxPlaces, kFirefox, places});
    }
}

// "Default" first, then the other folders in name order.
std::vector<fs::path> ProfileFolders(const fs::path& root, std::error_code& error) {
    std::vector<fs::path> folders;
    // A failed step ends the loop with error set, and the folders gathered up to then are still
    // returned.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        // A separate code, so that one entry that can't be examined is skipped without ending the
        // listing.
        std::error_code ignored;
        if (it->is_directory(ignored)) {
            folders.push_back(it->path());
        }
    }
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        const bool aDefault = a.filename() == "Default", bDefault = b.filename() == "Default";
        // Names compare as text, not as numbers: "Default", "Profile 1", "Profile 10", "Profile
        // 2".
        return aDefault != bDefault ? aDefault : a.filename() < b.filename();
    });
    return folders;
}

void ChromiumProfiles(const ChromiumFamily& family, const fs::path& root, std::set<fs::path>& seen,
                      std::vector<BrowserProfile>& profiles, std::vector<std::string>& problems) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        return;
    }
    const std::vector<fs::path> folders = ProfileFolders(root, error);
    // Reported without returning: the folders listed before the failure are still searched below.
    if (error) {
        problems.push_back(
            QCoreApplication::translate("BrowserProfiles", "%1: フォルダ「%2」を読み込めません: %3")
                .arg(QString::fromLatin1(family.browser), Shown(root),
                     QString::fromLocal8Bit(error.message()))
                .toStdString());
    }
    for (const fs::path& folder : folders) {
        for (const char* name : kChromiumStores) {
            const fs::path file = folder / name;
            std::error_code ignored;
            // Other folders under the root, such as caches, hold neither file and drop out here;
            // no list of profile names is needed.
            if (!fs::exists(file, ignored)) {
                continue;
            }
            const fs::path canonical = fs::weakly_canonical(file, ignored);
            // The key is the resolved file, not its folder, because one profile can give two
            // stores.
            if (seen.insert(ignored ? file : canonical).second) {
                profiles.push_back({BrowserProfile::Store::kChromiumJson, family.browser, file});
            }
        }
    }
}

} // namespace

// Stores come back with Firefox first, then each family in table order. problems is only added to,
// so what the caller already holds in it stays.
std::vector<BrowserProfile> FindBrowserProfiles(const fs::path& home, const fs::path& configHome,
                                                std::vector<std::string>& problems) {
    std::vector<BrowserProfile> profiles;
    std::set<fs::path> seen;
    for (const fs::path& root : {home / ".mozilla/firefox", configHome / "mozilla/firefox",
                                 home / ".var/app/org.mozilla.firefox/.mozilla/firefox",
                                 home / "snap/firefox/common/.mozilla/firefox"}) {
        FirefoxProfiles(root, seen, profiles, problems);
    }
    for (const ChromiumFamily& family : kChromiumFamily) {
        ChromiumProfiles(family, configHome / family.folder, seen, profiles, problems);
        // Flatpak gives each application its own configuration folder, so for Chromium this is
        // .var/app/org.chromium.Chromium/config/chromium under home.
        ChromiumProfiles(family, home / ".var/app" / family.flatpak / "config" / family.folder,
                         seen, profiles, problems);
    }
    ChromiumProfiles(kChromiumFamily[0], home / "snap/chromium/common/chromium", seen, profiles,
                     problems);
    return profiles;
}

} // namespace pagebell
