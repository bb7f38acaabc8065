#pragma once

#include "store/posix/UniqueFd.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pagebell {

// A private folder for one copy of a browser's history database, removed when it goes away.
//
// The copies hold the user's browsing history, so none may outlive its read, not even when
// the program dies in the middle of one. They all live in "places" in the user's private
// cache folder (<root>/pagebell-places-<uid> for a test's root), a folder only the user may enter (0700, owned by the user, no symbolic link; anything else is
// refused). Each read makes its own folder in there and holds an flock on it for as long as it
// is in use; the kernel lets go of that lock when the process ends, however it ends. So a
// folder whose lock can be taken belongs to no running read: RemoveAbandonedCopies (which
// every read of Firefox's bookmarks calls first) removes it, while the copies of reads still
// running, in this program or another, are left alone.
class PlacesScratch {
public:
    // The folder, made under `root` (the user's cache folder when empty); nullptr with the
    // reason in `why` when it cannot be made safely.
    static std::unique_ptr<PlacesScratch> Make(const std::filesystem::path& root, std::string& why);
    ~PlacesScratch();
    PlacesScratch(const PlacesScratch&) = delete;
    PlacesScratch& operator=(const PlacesScratch&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    PlacesScratch(std::filesystem::path folder, UniqueFd lock)
        : folder_(std::move(folder)), lock_(std::move(lock)) {}

    std::filesystem::path folder_;
    UniqueFd lock_;
};

// The user's folder of copies under `root` (in the user's cache folder when empty; empty when
// that cannot be had).
std::filesystem::path PlacesScratchBase(const std::filesystem::path& root);

// Removes every copy under `root` that no running read holds.
void RemoveAbandonedCopies(const std::filesystem::path& root);

} // namespace pagebell
