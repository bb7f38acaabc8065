/*
 * Gathers the bookmarks of the browser profiles found in the user's folders into one harvest. Each
 * profile's file goes to the reader for its kind of store, which appends to the shared list; the
 * new entries are then labelled with their source. Failures are collected as messages beside the
 * bookmarks, so one unreadable profile does not stop the others.
 */
#include "platform/linux/XdgBrowserBookmarks.h"

#include "platform/linux/BrowserProfiles.h"
#include "platform/linux/ChromiumBookmarks.h"
#include "platform/linux/FirefoxPlaces.h"
#include "platform/linux/XdgPaths.h"

#include <QCoreApplication>

namespace pagebell {

// Fixes the folders to search; without them, Collect works them out from the environment on each
// call.
XdgBrowserBookmarks::XdgBrowserBookmarks(std::filesystem::path home,
                                         std::filesystem::path configHome)
    : folders_(Folders{std::move(home), std::move(configHome)}) {}

BookmarkHarvest XdgBrowserBookmarks::Collect() const {
    const std::filesystem::path home = folders_ ? folders_->home : HomeFolder();
    const std::filesystem::path configHome =
        folders_ ? folders_->configHome : XdgBaseFolder("XDG_CONFIG_HOME", home / ".config");
    BookmarkHarvest harvest;
    for (const BrowserProfile& profile : FindBrowserProfiles(home, configHome, harvest.problems)) {
        // Marks where this profile's entries begin: if the list grows from 10 to 15, entries 10 to
        // 14 get this source and earlier ones keep theirs.
        const std::size_t first = harvest.bookmarks.size();
        const std::string error = profile.store == BrowserProfile::Store::kFirefoxPlaces
                                      ? ReadFirefoxPlaces(profile.file, harvest.bookmarks)
                                      : ReadChromiumBookmarks(profile.file, harvest.bookmarks);
        // The profile is named by the folder its file lies in, which tells several profiles of one
        // browser apart.
        const std::string source =
            QCoreApplication::translate("XdgBrowserBookmarks", "%1（%2）")
                .arg(QString::fromStdString(profile.browser),
                     QString::fromStdString(profile.file.parent_path().filename().string()))
                .toStdString();
        for (std::size_t i = first; i < harvest.bookmarks.size(); ++i) {
            harvest.bookmarks[i].source = source;
        }
        // Checked after labelling, so entries a reader added before it failed stay in the harvest
        // with their source.
        if (!error.empty()) {
            harvest.problems.push_back(
                QCoreApplication::translate("XdgBrowserBookmarks", "%1: 「%2」を読み込めません: %3")
                    .arg(QString::fromStdString(profile.browser),
                         QString::fromStdString(profile.file.string()),
                         QString::fromStdString(error))
                    .toStdString());
        }
    }
    return harvest;
}

} // namespace pagebell
