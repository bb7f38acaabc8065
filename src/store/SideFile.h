#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pagebell {

class TUrlList;

// A page that fell due and waits in the URL list for the user. Texts are CP932 bytes.
struct WaitingPage {
    std::string KeyName;
    std::string Url;
    double DueTime = 0; // when it fell due, a date-time as url.dat holds them
    // The program ended while the page was being opened: it may be open already, so it is
    // offered rather than opened again.
    bool MayHaveOpened = false;

    bool operator==(const WaitingPage&) const = default;
};

// pagebell.json, beside url.dat: what the program knows that url.dat's format cannot hold,
// such as the pages waiting in the URL list. Saved before url.dat by the same atomic rule and
// read after it. Fields this version does not know are kept as they were, so that a newer
// version's data survives an older one; entries that name no entry of url.dat are dropped.
class SideFile {
public:
    static constexpr const char* kFileName = "pagebell.json";
    static constexpr int kVersion = 1;

    SideFile();
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    // Reads the file; no file reads as an empty one. FileAccessError when it cannot be read,
    // StoreError when it is no such file (it does not parse); nothing is kept of it then.
    void Load(const std::filesystem::path& path);
    // StoreError, with the old file untouched, when it cannot be written. Nothing is written
    // while there is nothing to keep and no file yet: most users never need one.
    void Save(const std::filesystem::path& path, const TUrlList& urls) const;

    // Top of the list first.
    std::vector<WaitingPage> Waiting;
    // The page being opened: written before the browser is started and cleared once what
    // became of it is saved, so that a start after a crash in between knows it may be open.
    std::optional<WaitingPage> Opening;

private:
    struct Document;
    std::unique_ptr<Document> document_;
};

} // namespace pagebell
