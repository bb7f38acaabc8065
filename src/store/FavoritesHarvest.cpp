#include "store/FavoritesHarvest.h"

#include "store/AsciiText.h"
#include "store/Cp932.h"
#include "store/InstallFile.h"
#include "store/InternetShortcut.h"
#include "store/OsError.h"
#include "store/OsFile.h"
#include "store/OsFolder.h"
#include "store/PathText.h"
#include "store/Wording.h"

#include <algorithm>
#include <optional>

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

std::string Unreadable(const fs::path& path, OsError error) {
    return Fill(translate("FavoritesHarvest", "フォルダ「%1」を読み込めません: %2"),
                {Utf8FromPath(path), SystemWording(error)});
}

// The entries in name order; symbolic links to folders are left out.
OsError ListInOrder(const OsFolder& folder, std::vector<FolderEntry>& entries) {
    const OsError error = folder.List(entries);
    std::erase_if(entries,
                  [](const FolderEntry& entry) { return entry.kind == EntryKind::kLinkToFolder; });
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return NameOrder(a.name, b.name); });
    return error;
}

// Calls found(folder, folderPath, entry) for every file below the open folder whose name
// holds the fragment, each folder in name order, and returns how many there were.
std::int32_t Walk(const OsFolder& folder, const fs::path& path, std::string_view fragment,
                  const FoundFile& found, std::vector<std::string>* problems) {
    std::vector<FolderEntry> entries;
    if (const OsError error = ListInOrder(folder, entries)) {
        if (problems) {
            problems->push_back(Unreadable(path, error));
        }
        return 0;
    }
    std::int32_t count = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.kind == EntryKind::kFolder) {
            // A folder swapped for a link meanwhile is not entered either.
            OsError error;
            const OsFolder sub = folder.OpenSubfolder(entry.name, error);
            if (!sub.IsOpen()) {
                const OsErrorKind kind = KindOf(error);
                if (problems && kind != OsErrorKind::kLink && kind != OsErrorKind::kNotFolder) {
                    problems->push_back(Unreadable(path / PathFromUtf8(entry.name), error));
                }
                continue;
            }
            count += Walk(sub, path / PathFromUtf8(entry.name), fragment, found, problems);
        } else if (FindIgnoringAsciiCase(entry.name, fragment) != std::string_view::npos) {
            ++count;
            found(folder, path, entry);
        }
    }
    return count;
}

// The start of a file in the folder, read into `buffer`; empty with the error when it cannot be.
std::optional<std::string_view> ReadStart(const OsFolder& folder, const std::string& name,
                                          std::vector<char>& buffer, OsError& error) {
    OsFile file = folder.OpenToReadWithoutWaiting(name, error);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    buffer.resize(kShortcutReadLimit);
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        std::size_t got = 0;
        error = file.Read(buffer.data() + filled, buffer.size() - filled, got);
        if (error || got == 0) {
            break;
        }
        filled += got;
    }
    if (error) {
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

std::int32_t FindFiles(const fs::path& folder, std::string_view fragment, const FoundFile& found,
                       std::vector<std::string>* problems) {
    OsError error;
    const OsFolder top = OsFolder::Open(folder, error);
    if (!top.IsOpen()) {
        if (problems && KindOf(error) != OsErrorKind::kMissing) {
            problems->push_back(Unreadable(folder, error));
        }
        return 0;
    }
    return Walk(top, folder, fragment, found, problems);
}

std::int32_t FindFiles(const fs::path& folder, std::string_view fragment, bool withFolder,
                       std::vector<fs::path>* destination, std::vector<std::string>* problems) {
    return FindFiles(
        folder, fragment,
        [&](const OsFolder&, const fs::path& path, const FolderEntry& entry) {
            if (destination) {
                const fs::path name = PathFromUtf8(entry.name);
                destination->push_back(withFolder ? path / name : name);
            }
        },
        problems);
}

// Each shortcut is read as it is met, through its folder's descriptor: a Favorites folder may
// hold thousands of them, and that spares resolving each one's full path again.
FavoritesHarvest HarvestFavoriteShortcuts(const fs::path& favorites) {
    FavoritesHarvest harvest;
    std::vector<char> buffer;
    FindFiles(
        favorites, "url",
        [&](const OsFolder& folder, const fs::path& path, const FolderEntry& entry) {
            if (entry.kind != EntryKind::kRegularFile) {
                return;
            }
            OsError error;
            const std::optional<std::string_view> bytes =
                ReadStart(folder, entry.name, buffer, error);
            if (!bytes) {
                harvest.problems.push_back(
                    Fill(translate("FavoritesHarvest", "ファイル「%1」を読み込めません: %2"),
                         {Utf8FromPath(path / PathFromUtf8(entry.name)), SystemWording(error)}));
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
                 Utf8FromPath((path / PathFromUtf8(entry.name)).lexically_relative(favorites))});
        },
        &harvest.problems);
    return harvest;
}

} // namespace pagebell
