#include "platform/linux/SocketFolder.h"

#include "platform/linux/XdgPaths.h"
#include "store/posix/UniqueFd.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pagebell {
namespace {

constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;
// "/pagebell-" and the 24 characters of the data folder's digest (InstanceLock.cpp).
constexpr std::size_t kSocketNameLength = 34;

bool OwnAndClosed(const std::string& path) {
    struct stat status {};
    // lstat describes a link itself, so a link to a folder fails S_ISDIR.
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & kOthersAccess) == 0;
}

} // namespace

bool EnsurePrivateFolder(const std::string& path) {
    // EEXIST is no failure yet: the checks below judge what is there.
    if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return false;
    }
    // Opened without following a link, then checked and tightened through the handle, so the
    // folder checked is the folder used.
    const UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!folder || ::fstat(folder.Get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return false;
    }
    // A folder with mode 0755 has 0055 left under the mask, so it is set to 0700.
    return (status.st_mode & kOthersAccess) == 0 || ::fchmod(folder.Get(), S_IRWXU) == 0;
}

std::optional<std::string> PrivateCacheFolder() {
    const std::filesystem::path cache = XdgBaseFolder("XDG_CACHE_HOME", HomeFolder() / ".cache");
    std::error_code ignored; // a new user's home may have no cache folder yet
    std::filesystem::create_directories(cache, ignored);
    const std::string own = (cache / "pagebell").string();
    if (EnsurePrivateFolder(own)) {
        return own;
    }
    return std::nullopt;
}

std::optional<std::string> SocketFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && OwnAndClosed(runtime)) {
        return std::string(runtime);
    }
    std::optional<std::string> own = PrivateCacheFolder();
    if (own && own->size() + kSocketNameLength >= sizeof(sockaddr_un::sun_path)) {
        return std::nullopt;
    }
    return own;
}

} // namespace pagebell
