#include "store/OsFile.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include <windows.h>
// windows.h names its own ReplaceFile, which this file defines the store's for.
#undef ReplaceFile

namespace pagebell {
namespace {

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// INVALID_HANDLE_VALUE becomes -1 here, and OpenToRead passes that on to OsFile when the open
// fails.
std::intptr_t Value(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

OsError LastError() {
    return {static_cast<int>(GetLastError())};
}

// The error of a call that returns FALSE when it fails.
OsError ErrorOf(BOOL succeeded) {
    return succeeded ? OsError{} : LastError();
}

// Readers let others read, write, rename and replace the file meanwhile, as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenExistingToRead(const std::filesystem::path& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Six letters or digits, as mkstemp adds.
std::wstring RandomSuffix() {
    static constexpr wchar_t kLetters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator for each thread, so callers on different threads need no lock.
    thread_local std::mt19937 random{std::random_device{}()};
    // The array has 63 elements, 62 characters and the closing null, and the bounds are inclusive,
    // so the last index to pick is 61.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kLetters) - 2);
    std::wstring suffix(6, L'\0');
    for (wchar_t& letter : suffix) {
        letter = kLetters[pick(random)];
    }
    return suffix;
}

} // namespace

OsFile::OsFile(OsFile&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

OsFile& OsFile::operator=(OsFile&& other) noexcept {
    // The other file is emptied first, then this one's former handle goes to old, which closes it
    // on return. Moving a file onto itself keeps its handle.
    OsFile old(std::exchange(handle_, std::exchange(other.handle_, kNone)));
    return *this;
}

OsFile::~OsFile() {
    if (IsOpen()) {
        CloseHandle(Handle(handle_));
    }
}

OsFile OsFile::OpenToRead(const std::filesystem::path& path, OsError& error) {
    const HANDLE file = OpenExistingToRead(path);
    error = file == INVALID_HANDLE_VALUE ? LastError() : OsError{};
    return OsFile(Value(file));
}

OsFile OsFile::OpenToReadWithoutWaiting(const std::filesystem::path& path, OsError& error) {
    const HANDLE file = OpenExistingToRead(path);
    if (file == INVALID_HANDLE_VALUE) {
        error = LastError();
        return {};
    }
    error = {};
    // A read from a pipe can wait for its writer; PIPE_NOWAIT asks for reads that return at once.
    // Files on disk need no such mode.
    if (GetFileType(file) == FILE_TYPE_PIPE) {
        DWORD noWait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
        SetNamedPipeHandleState(file, &noWait, nullptr, nullptr);
    }
    return OsFile(Value(file));
}

OsFile OsFile::CreateUnique(std::filesystem::path& stem, OsError& error) {
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::filesystem::path name = stem.native() + RandomSuffix();
        // CREATE_NEW fails if the name is taken, so checking and creating are one step. The share
        // mode of 0 keeps others from opening the file until it is closed.
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            error = {};
            stem = std::move(name);
            return OsFile(Value(file));
        }
        error = LastError();
        // Only a name already in use is worth another suffix; a missing folder, say, would fail
        // each time. After 100 collisions the last error stands and stem is unchanged.
        if (error.code != ERROR_FILE_EXISTS && error.code != ERROR_ALREADY_EXISTS) {
            return {};
        }
    }
    return {};
}

OsError OsFile::Facts(OsFileFacts& facts) const {
    const HANDLE file = Handle(handle_);
    // FILE_TYPE_UNKNOWN can be a real answer or a failure. Clearing the last error first lets the
    // check below tell them apart.
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(file);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        return LastError();
    }
    facts = {};
    // Pipes and consoles have no file information to ask for, so they succeed with the default
    // facts.
    if (type != FILE_TYPE_DISK) {
        return {};
    }
    FILE_STANDARD_INFO info{};
    if (!GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info)) {
        return LastError();
    }
    facts.size =
        info.EndOfFile.QuadPart > 0 ? static_cast<std::uintmax_t>(info.EndOfFile.QuadPart) : 0;
    facts.regular = !info.Directory;
    return {};
}

OsError OsFile::Read(char* into, std::size_t room, std::size_t& got) {
    DWORD read = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB: with 5 GiB of room the
    // caller gets 1 GiB or less and must call again for the rest.
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
    got = 0;
    if (!ReadFile(Handle(handle_), into, asked, &read, nullptr)) {
        const DWORD error = GetLastError();
        // A pipe whose writer has gone has come to its end.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            // got is still 0, which is also how the end of a file on disk is reported.
            return {};
        }
        return {static_cast<int>(error)};
    }
    got = read;
    return {};
}

OsError OsFile::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        // The count is 32 bits here too, so 3 GiB go out in at least three writes.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(Handle(handle_), bytes.data(), chunk, &written, nullptr)) {
            return LastError();
        }
        // Moves on by what was taken, which may be less than the chunk.
        bytes.remove_prefix(written);
    }
    return {};
}

// Windows grants access through the folder's access list, which a new file inherits; the one
// permission a file carries itself, read-only, would only keep the program from replacing it.
OsError OsFile::SetPermissions(std::filesystem::perms) {
    return {};
}

OsError OsFile::FlushToDisk() {
    // FlushFileBuffers needs a handle with write access, such as one from CreateUnique; one from
    // OpenToRead is refused.
    return ErrorOf(FlushFileBuffers(Handle(handle_)));
}

OsError OsFile::Close() {
    // handle_ is cleared even if closing fails, so the destructor does not close the same handle
    // again.
    return ErrorOf(CloseHandle(Handle(std::exchange(handle_, kNone))));
}

std::optional<std::filesystem::perms> PermissionsOf(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    using std::filesystem::perms;
    // The read-only attribute is the only one mapped: with it the result is 0555, otherwise 0777.
    return (attributes & FILE_ATTRIBUTE_READONLY)
               ? perms::all & ~(perms::owner_write | perms::group_write | perms::others_write)
               : perms::all;
}

// What the file's attributes can say of it: a file written here is never read-only.
std::filesystem::perms NewFilePermissions() {
    using std::filesystem::perms;
    return perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
}

// The program's own folder holds no links that it makes; a file is saved where it is named.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    return path;
}

OsError ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target would make the call fail. Copying is
    // not allowed for, so a move to another volume fails. A file from CreateUnique shares nothing
    // while open, so it must be closed before it can be moved.
    return ErrorOf(
        MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

void RemoveFile(const std::filesystem::path& path) {
    // The result is dropped, so a file that is missing or still in use goes unreported.
    DeleteFileW(path.c_str());
}

// MoveFileExW with MOVEFILE_WRITE_THROUGH returns once the rename is on the disk.
void FlushFolder(const std::filesystem::path&) {}

} // namespace pagebell
