#include "store/FileIo.h"

#include "store/OsError.h"
#include "store/PathText.h"
#include "store/StoreError.h"
#include "store/Wording.h"

#include <algorithm>
#include <utility>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

// The user reads these: the common causes in the program's language, the rest as the
// system words them.
std::string Describe(OsError error) {
    switch (KindOf(error)) {
    case OsErrorKind::kNoSpace:
        return translate("FileIo", "ディスクの空き容量が足りません");
    case OsErrorKind::kQuotaReached:
        return translate("FileIo", "ディスクの使用量の上限に達しました");
    case OsErrorKind::kTooLarge:
        return translate("FileIo", "ファイルが大きすぎます");
    case OsErrorKind::kDenied:
        return translate("FileIo", "アクセスが許可されていません");
    case OsErrorKind::kReadOnly:
        return translate("FileIo", "読み取り専用の場所です");
    default:
        return SystemWording(error);
    }
}

} // namespace

FileReader::FileReader(const fs::path& path) : path_(path) {
    const auto failFor = [&](const std::string& reason) {
        throw FileAccessError(Fill(translate("FileIo", "ファイル「%1」を開けません: %2"),
                                   {Utf8FromPath(path), reason}));
    };
    const auto fail = [&](OsError error) { failFor(Describe(error)); };
    OsError error;
    file_ = OsFile::OpenToReadWithoutWaiting(path, error);
    if (!file_.IsOpen()) {
        fail(error);
    }
    OsFileFacts facts;
    if (const OsError unknown = file_.Facts(facts)) {
        fail(unknown);
    }
    if (!facts.regular) {
        failFor(translate("FileIo", "通常のファイルではありません"));
    }
    if (facts.size > kLargestFile) {
        fail(TooLargeFileError());
    }
    sizeAtOpen_ = static_cast<std::size_t>(facts.size);
}

std::size_t FileReader::Read(char* into, std::size_t room) {
    std::size_t got = 0;
    if (const OsError error = file_.Read(into, room, got)) {
        throw FileAccessError(Fill(translate("FileIo", "ファイル「%1」を読み込めません: %2"),
                                   {Utf8FromPath(path_), Describe(error)}));
    }
    read_ += got;
    return got;
}

std::string ReadWholeFile(const fs::path& path) {
    FileReader file(path);
    // Read straight into a string of the file's size; keep reading in case it grows meanwhile.
    std::string bytes(file.SizeAtOpen(), '\0');
    std::size_t filled = 0;
    // Bytes beyond the stated size (a file that grows meanwhile) are read here first, so the
    // usual end of the file costs no second buffer and no copy of the whole file.
    char spare[4096];
    while (true) {
        const bool full = filled == bytes.size();
        const std::size_t got = full ? file.Read(spare, sizeof spare)
                                     : file.Read(bytes.data() + filled, bytes.size() - filled);
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        if (full) {
            bytes.append(spare, got);
            bytes.resize(std::max(bytes.size(), bytes.capacity()));
        }
        filled += got;
    }
}

std::string ReadRegularFileStart(const fs::path& path, std::size_t limit) {
    const auto fail = [&](OsError error) {
        throw StoreError(Fill(translate("FileIo", "ファイル「%1」を読み込めません: %2"),
                              {Utf8FromPath(path), Describe(error)}));
    };
    OsError error;
    OsFile file = OsFile::OpenToReadWithoutWaiting(path, error);
    if (!file.IsOpen()) {
        fail(error);
    }
    OsFileFacts facts;
    if (const OsError failed = file.Facts(facts)) {
        fail(failed);
    }
    if (!facts.regular) {
        fail(WrongKindOfFileError());
    }
    std::string bytes(std::min(limit, static_cast<std::size_t>(facts.size)), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        std::size_t got = 0;
        if (const OsError failed = file.Read(bytes.data() + filled, bytes.size() - filled, got)) {
            fail(failed);
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

// A file that is a symbolic link is saved where the link points, so the link stays a link and
// what it points to is what changes.
void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path target = FollowLinks(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Appended piece by piece: GCC 12 at -O3 takes "." + string for an overlapping copy.
    std::string name(1, '.');
    name += Utf8FromPath(target.filename());
    name += '.';
    fs::path temporary = folder / PathFromUtf8(name);
    const auto fail = [&](OsError error) {
        throw StoreError(Fill(
            translate("FileIo",
                      "ファイル「%1」を保存できません: %2。元のファイルはそのまま残っています。"),
            {Utf8FromPath(path), Describe(error)}));
    };
    OsError error;
    OsFile file = OsFile::CreateUnique(temporary, error);
    if (!file.IsOpen()) {
        fail(error);
    }
    error = file.WriteAll(bytes);
    if (!error) {
        // A new file keeps the permissions of the one it replaces; a first one gets what the
        // user's umask gives new files.
        error = file.SetPermissions(PermissionsOf(target).value_or(NewFilePermissions()));
    }
    if (!error) {
        error = file.FlushToDisk();
    }
    if (!error) {
        error = file.Close();
    }
    if (!error) {
        error = ReplaceFile(temporary, target);
    }
    if (error) {
        RemoveFile(temporary);
        fail(error);
    }
    // Make the rename itself durable; a failure here loses nothing already on disk.
    FlushFolder(folder);
}

} // namespace pagebell
