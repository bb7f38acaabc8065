#include "store/FavoritesHarvest.h"

#include "store/AsciiText.h"
#include "store/Cp932.h"
#include "store/InstallFile.h"
#include "store/InternetShortcut.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

// A shortcut is a few hundred bytes; whatever lies beyond this is no shortcut's.
constexpr std::size_t kShortcutReadLimit = 1 << 20;

// Letter case aside first, so that "b" comes between "A" and "C"; then the exact bytes.
bool NameOrder(const std::string& a, const std::string& b) {
    const auto upperLess = [](char x, char y) {
        return static_cast<unsigned char>(AsciiUpper(x)) <
               static_cast<unsigned char>(AsciiUpper(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), upperLess)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), upperLess)) {
        return false;
    }
    return a < b;
}

std::string Unreadable(const fs::path& path, int error) {
    return "フォルダ「" + path.string() + "」を読み込めません: " + std::strerror(error);
}

enum class Kind { kFolder, kRegularFile, kOtherFile };

struct Found {
    std::string name;
    Kind kind = Kind::kOtherFile;
};

class OpenFolder {
public:
    // Takes the descriptor of an open folder.
    explicit OpenFolder(int fd) : dir_(fd >= 0 ? ::fdopendir(fd) : nullptr) {
        if (fd >= 0 && !dir_) {
            ::close(fd);
        }
    }
    ~OpenFolder() {
        if (dir_) {
            ::closedir(dir_);
        }
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    int Fd() const { return ::dirfd(dir_); }

    // The entries in name order; symbolic links to folders are left out. 0 or the errno.
    int Read(std::vector<Found>& entries) const {
        errno = 0;
        while (const dirent* entry = ::readdir(dir_)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            Kind kind = Kind::kOtherFile;
            if (entry->d_type == DT_DIR) {
                kind = Kind::kFolder;
            } else if (entry->d_type == DT_REG) {
                kind = Kind::kRegularFile;
            } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat lnk {};
                struct stat target {};
                const bool link = ::fstatat(Fd(), entry->d_name, &lnk, AT_SYMLINK_NOFOLLOW) == 0 &&
                                  S_ISLNK(lnk.st_mode);
                if (::fstatat(Fd(), entry->d_name, &target, 0) == 0) {
                    if (S_ISDIR(target.st_mode) && link) {
                        continue;
                    }
                    kind = S_ISDIR(target.st_mode)   ? Kind::kFolder
                           : S_ISREG(target.st_mode) ? Kind::kRegularFile
                                                     : Kind::kOtherFile;
                }
            }
            entries.push_back({std::string(name), kind});
        }
        const int error = errno;
        std::sort(entries.begin(), entries.end(),
                  [](const Found& a, const Found& b) { return NameOrder(a.name, b.name); });
        return error;
    }

private:
    DIR* dir_;
};

// Calls visit(folder, folderPath, entry) for every file below the open folder whose name holds
// the fragment, each folder in name order, and returns how many there were.
template <typename Visit>
std::int32_t Walk(const OpenFolder& folder, const fs::path& path, std::string_view fragment,
                  std::vector<std::string>* problems, Visit& visit) {
    std::vector<Found> entries;
    if (const int error = folder.Read(entries); error != 0) {
        if (problems) {
            problems->push_back(Unreadable(path, error));
        }
        return 0;
    }
    std::int32_t count = 0;
    for (const Found& entry : entries) {
        if (entry.kind == Kind::kFolder) {
            // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered either.
            const OpenFolder sub(::openat(folder.Fd(), entry.name.c_str(),
                                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!sub.IsOpen()) {
                if (problems && errno != ELOOP && errno != ENOTDIR) {
                    problems->push_back(Unreadable(path / entry.name, errno));
                }
                continue;
            }
            count += Walk(sub, path / entry.name, fragment, problems, visit);
        } else if (FindIgnoringAsciiCase(entry.name, fragment) != std::string_view::npos) {
            ++count;
            visit(folder, path, entry);
        }
    }
    return count;
}

template <typename Visit>
std::int32_t WalkFrom(const fs::path& top, std::string_view fragment,
                      std::vector<std::string>* problems, Visit visit) {
    const OpenFolder folder(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
        if (problems && errno != ENOENT) {
            problems->push_back(Unreadable(top, errno));
        }
        return 0;
    }
    return Walk(folder, top, fragment, problems, visit);
}

// The start of a regular file, read into `buffer`; empty with the errno when it cannot be.
std::optional<std::string_view> ReadStart(int folderFd, const std::string& name,
                                          std::vector<char>& buffer, int& error) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    buffer.resize(kShortcutReadLimit);
    std::size_t filled = 0;
    error = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (error != 0) {
        return std::nullopt;
    }
    return std::string_view(buffer.data(), filled);
}

std::string KeyNameOf(const std::string& fileName, bool& replaced) {
    std::string_view key = fileName;
    if (const std::size_t cut = FindIgnoringAsciiCase(key, ".url"); cut != 0) {
        key = key.substr(0, cut);
    }
    return KeyNameToCp932(key, replaced);
}

} // namespace

std::string KeyNameToCp932(std::string_view utf8, bool& replaced) {
    Cp932Replaced converted = Utf8ToCp932Replacing(utf8, kKeyReplacement);
    replaced = converted.replaced;
    for (char& c : converted.bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = kKeyReplacement;
            replaced = true;
        }
    }
    return std::move(converted.bytes);
}

std::int32_t FindFiles(const fs::path& folder, std::string_view fragment, bool withFolder,
                       std::vector<fs::path>* destination, std::vector<std::string>* problems) {
    return WalkFrom(folder, fragment, problems,
                    [&](const OpenFolder&, const fs::path& path, const Found& entry) {
                        if (destination) {
                            destination->push_back(withFolder ? path / entry.name
                                                              : fs::path(entry.name));
                        }
                    });
}

// Each shortcut is read as it is met, through its folder's descriptor: a Favorites folder may
// hold thousands of them, and that spares resolving each one's full path again.
FavoritesHarvest HarvestFavoriteShortcuts(const fs::path& favorites) {
    FavoritesHarvest harvest;
    std::vector<char> buffer;
    WalkFrom(favorites, "url", &harvest.problems,
             [&](const OpenFolder& folder, const fs::path& path, const Found& entry) {
                 if (entry.kind != Kind::kRegularFile) {
                     return;
                 }
                 int error = 0;
                 const std::optional<std::string_view> bytes =
                     ReadStart(folder.Fd(), entry.name, buffer, error);
                 if (!bytes) {
                     harvest.problems.push_back("ファイル「" + (path / entry.name).string() +
                                                "」を読み込めません: " + std::strerror(error));
                     return;
                 }
                 const std::string url = ReadInternetShortcutUrl(*bytes);
                 if (url.empty()) {
                     return;
                 }
                 bool replaced = false;
                 std::string key = KeyNameOf(entry.name, replaced);
                 if (replaced) {
                     harvest.renamed.push_back(entry.name);
                 }
                 harvest.lines.push_back(HarvestedLine(key, url));
                 harvest.origins.push_back(
                     {HarvestOrigin::Kind::kFavoritesFolder,
                      (path / entry.name).lexically_relative(favorites).string()});
             });
    return harvest;
}

} // namespace pagebell
