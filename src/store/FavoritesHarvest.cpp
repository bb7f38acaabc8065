#include "store/FavoritesHarvest.h"

#include "store/Cp932.h"
#include "store/FileIo.h"
#include "store/InstallFile.h"
#include "store/InternetShortcut.h"
#include "store/StoreError.h"

#include <algorithm>
#include <cstring>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

// A shortcut is a few hundred bytes; whatever lies beyond this is no shortcut's.
constexpr std::size_t kShortcutReadLimit = 1 << 20;

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::size_t FindIgnoringCase(std::string_view text, std::string_view fragment) {
    const auto at = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                                [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
    return at == text.end() && !fragment.empty() ? std::string_view::npos
                                                 : static_cast<std::size_t>(at - text.begin());
}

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

struct Found {
    std::string name;
    bool folder = false;
};

// The folder's entries in name order; symbolic links to folders are left out.
std::vector<Found> ReadFolder(const fs::path& folder, std::error_code& error) {
    std::vector<Found> entries;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        const bool link = it->is_symlink(ignored);
        const bool folderEntry = it->is_directory(ignored);
        if (link && folderEntry) {
            continue;
        }
        entries.push_back({it->path().filename().string(), folderEntry});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Found& a, const Found& b) { return NameOrder(a.name, b.name); });
    return entries;
}

std::string KeyNameOf(const std::string& fileName, bool& replaced) {
    std::string_view key = fileName;
    if (const std::size_t cut = FindIgnoringCase(key, ".url"); cut != 0) {
        key = key.substr(0, cut);
    }
    Cp932Replaced converted = Utf8ToCp932Replacing(key, kKeyReplacement);
    replaced = converted.replaced;
    for (char& c : converted.bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = kKeyReplacement;
            replaced = true;
        }
    }
    return std::move(converted.bytes);
}

} // namespace

std::int32_t FindFiles(const fs::path& folder, std::string_view fragment, bool withFolder,
                       std::vector<fs::path>* destination, std::vector<std::string>* problems) {
    std::error_code error;
    const std::vector<Found> entries = ReadFolder(folder, error);
    if (error) {
        if (problems && error != std::errc::no_such_file_or_directory) {
            problems->push_back("フォルダ「" + folder.string() +
                                "」を読み込めません: " + error.message());
        }
        return 0;
    }
    std::int32_t count = 0;
    for (const Found& entry : entries) {
        if (entry.folder) {
            count += FindFiles(folder / entry.name, fragment, withFolder, destination, problems);
        } else if (FindIgnoringCase(entry.name, fragment) != std::string_view::npos) {
            ++count;
            if (destination) {
                destination->push_back(withFolder ? folder / entry.name : fs::path(entry.name));
            }
        }
    }
    return count;
}

FavoritesHarvest HarvestFavoriteShortcuts(const fs::path& favorites) {
    FavoritesHarvest harvest;
    std::vector<fs::path> paths;
    FindFiles(favorites, "url", true, &paths, &harvest.problems);
    for (const fs::path& path : paths) {
        std::string url;
        try {
            url = ReadInternetShortcutUrl(ReadRegularFileStart(path, kShortcutReadLimit));
        } catch (const StoreError& error) {
            harvest.problems.push_back(error.what());
            continue;
        }
        if (url.empty()) {
            continue;
        }
        const std::string fileName = path.filename().string();
        bool replaced = false;
        std::string key = KeyNameOf(fileName, replaced);
        if (replaced) {
            harvest.renamed.push_back(fileName);
        }
        harvest.lines.push_back(HarvestedLine(key, url));
    }
    return harvest;
}

} // namespace pagebell
