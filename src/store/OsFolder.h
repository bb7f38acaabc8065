#pragma once

#include "store/OsError.h"
#include "store/OsFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pagebell {

// What a name in a folder leads to.
enum class EntryKind { kFolder, kLinkToFolder, kRegularFile, kOtherFile };

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::kOtherFile;
};

// A folder opened through the operating system for reading its names. What is opened through
// it is found in this very folder, even when the folder is renamed or replaced meanwhile.
class OsFolder {
public:
    OsFolder();
    OsFolder(OsFolder&& other) noexcept;
    OsFolder& operator=(OsFolder&& other) noexcept;
    ~OsFolder();

    // A symbolic link at `path` is followed.
    static OsFolder Open(const std::filesystem::path& path, OsError& error);
    // The folder `name` in this one; a symbolic link there is not followed (OsErrorKind::kLink).
    OsFolder OpenSubfolder(const std::string& name, OsError& error) const;
    // As OsFile::OpenToReadWithoutWaiting, for the file `name` in this folder.
    OsFile OpenToReadWithoutWaiting(const std::string& name, OsError& error) const;

    bool IsOpen() const { return handle_ != nullptr; }
    // Appends the entries but "." and "..", in the order the system keeps them. Entries read
    // before a failure are appended too.
    OsError List(std::vector<FolderEntry>& entries) const;

private:
    struct Handle;
    explicit OsFolder(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> handle_;
};

} // namespace pagebell
