/*
 * Opens folders on Windows and lists their entries, keeping a system handle and the path together
 * for each open folder. Open follows a link given as the path, while OpenSubfolder refuses one; on
 * failure both set the error and return an empty OsFolder. Later calls build names from the stored
 * path, so they need a folder that did open: handle_ is null after a failed open.
 */
#include "store/OsFolder.h"

#include "store/win/WideText.h"

#include <utility>

#include <windows.h>

namespace pagebell {

// The folder is held open without FILE_SHARE_DELETE: while it is, nobody can rename or
// replace it, so its path keeps naming this very folder.
struct OsFolder::Handle {
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (folder != INVALID_HANDLE_VALUE) {
            CloseHandle(folder);
        }
    }

    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so the destructor tests for
    // that value.
    HANDLE folder = INVALID_HANDLE_VALUE;
    std::wstring path;
};

namespace {

OsError LastError() {
    return {static_cast<int>(GetLastError())};
}

// The folder at `path`, held open; INVALID_HANDLE_VALUE with the error when there is none.
// With FILE_FLAG_OPEN_REPARSE_POINT in `flags` a link or junction is opened itself, and
// refused, rather than what it leads to.
HANDLE OpenFolderAt(const std::wstring& path, DWORD flags, OsError& error) {
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE folder = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        error = LastError();
        return folder;
    }
    // The attributes are asked of the open handle, not of the path, so they describe the very
    // object that is held.
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &info, sizeof info)) {
        // Taken before the CloseHandle below, which could change the last error.
        error = LastError();
    } else if (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        error = {ERROR_CANT_ACCESS_FILE};
    } else if (!(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = {ERROR_DIRECTORY};
    } else {
        error = {};
        return folder;
    }
    CloseHandle(folder);
    return INVALID_HANDLE_VALUE;
}

// Adds a separator only where one is missing: both `C:\` and `C:` with a backslash already there
// stay single, and `C:\data` with `a` gives `C:\data\a`.
std::wstring Inside(const std::wstring& folder, const std::string& name) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    return path + WideFromUtf8(name);
}

EntryKind KindOf(const WIN32_FIND_DATAW& found) {
    const DWORD attributes = found.dwFileAttributes;
    // Tested first because a link to a folder carries both the directory and the reparse point
    // attribute.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? EntryKind::kLinkToFolder
                                                           : EntryKind::kFolder;
    }
    return (attributes & FILE_ATTRIBUTE_DEVICE) ? EntryKind::kOtherFile : EntryKind::kRegularFile;
}

} // namespace

// Defined here because destroying the unique_ptr needs the complete Handle.
OsFolder::OsFolder() = default;
OsFolder::OsFolder(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
OsFolder::OsFolder(OsFolder&& other) noexcept = default;
OsFolder& OsFolder::operator=(OsFolder&& other) noexcept = default;
OsFolder::~OsFolder() = default;

OsFolder OsFolder::Open(const std::filesystem::path& path, OsError& error) {
    auto handle = std::make_unique<Handle>();
    handle->folder = OpenFolderAt(path.native(), 0, error);
    if (handle->folder == INVALID_HANDLE_VALUE) {
        return {};
    }
    handle->path = path.native();
    return OsFolder(std::move(handle));
}

OsFolder OsFolder::OpenSubfolder(const std::string& name, OsError& error) const {
    auto handle = std::make_unique<Handle>();
    handle->path = Inside(handle_->path, name);
    handle->folder = OpenFolderAt(handle->path, FILE_FLAG_OPEN_REPARSE_POINT, error);
    if (handle->folder == INVALID_HANDLE_VALUE) {
        return {};
    }
    return OsFolder(std::move(handle));
}

OsFile OsFolder::OpenToReadWithoutWaiting(const std::string& name, OsError& error) const {
    return OsFile::OpenToReadWithoutWaiting(Inside(handle_->path, name), error);
}

// Appends to `entries` without clearing it; entries found before a failure stay in it.
OsError OsFolder::List(std::vector<FolderEntry>& entries) const {
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(Inside(handle_->path, "*").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    OsError error;
    // The first entry is already in `found`. A `continue` still runs the condition, so skipping a
    // dot entry moves on.
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        entries.push_back({Utf8FromWide(name), KindOf(found)});
    } while (FindNextFileW(search, &found));
    // FindNextFileW returns false both at the end and on failure; the code must be read before
    // FindClose can change it.
    if (GetLastError() != ERROR_NO_MORE_FILES) {
        error = LastError();
    }
    FindClose(search);
    return error;
}

} // namespace pagebell
