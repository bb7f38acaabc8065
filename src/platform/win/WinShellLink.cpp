/*
 * Writes and reads shortcut files through the shell's COM link object, whose IShellLinkW side
 * holds the fields and whose IPersistFile side moves them to and from disk. Saving checks the
 * texts, fills a fresh link, writes it to a temporary file and renames that over the target; a
 * failure on the way becomes a result with a message. Loading goes the other way, but takes the
 * target from the item list and the show command from the file's own bytes first, with the link's
 * getters as fallback. Both need COM set up before the link is made and kept until it is released.
 */
#include "platform/win/WinShellLink.h"

#include "platform/ShellLinkTexts.h"

#include "platform/win/ComApartment.h"
#include "platform/win/CommandLine.h"
#include "platform/win/SystemMessage.h"
#include "platform/win/WideText.h"
#include "store/Wording.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string_view>
#include <vector>

namespace pagebell {
namespace {

// Every text of the shell link reads into a buffer of this many characters, the longest a
// path or a command line may be.
constexpr int kTextCapacity = 32768;

std::string Utf8Path(const std::filesystem::path& path) {
    return Utf8FromWide(path.wstring());
}

ShellLinkResult WriteFailed(const std::filesystem::path& file, DWORD code) {
    return {ShellLink::kWriteFailed,
            Fill(translate("WinShellLink", "ショートカット「%1」を保存できません: %2"),
                 {Utf8Path(file), SystemMessage(code)})};
}

ComPtr<IShellLinkW> NewShellLink() {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return nullptr;
    }
    return ComPtr<IShellLinkW>(link);
}

// Asks the same COM object for its file side, so whatever is set on the link is what gets saved.
// The returned pointer holds a reference of its own, separate from the link's.
ComPtr<IPersistFile> PersistFileOf(IShellLinkW& link) {
    IPersistFile* persist = nullptr;
    if (FAILED(link.QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        return nullptr;
    }
    return ComPtr<IPersistFile>(persist);
}

// Deletes the temporary file unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) {
            DeleteFileW(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& Path() const { return path_; }
    // Called once the file has been moved: the empty path tells the destructor that there is
    // nothing left to delete.
    void Keep() { path_.clear(); }

private:
    std::wstring path_;
};

// The target as the shell identifies it, which keeps every character of its path; the path
// text alone is kept by some shells in the ANSI code page. Empty when the target is no file.
std::string TargetOfIdList(IShellLinkW& link) {
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(link.GetIDList(&items)) || !items) {
        return {};
    }
    std::vector<wchar_t> path(kTextCapacity);
    const bool named =
        SHGetPathFromIDListEx(items, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    // The item list is the caller's to free, and this comes before the return so that it is freed
    // whether or not the list named a path.
    CoTaskMemFree(items);
    return named ? Utf8FromWide(path.data()) : std::string();
}

// The show command as the file's fixed header holds it (a 32-bit little-endian number at
// offset 0x3C of the 0x4C-byte header). Wine's shell link reads back every show command as
// SW_SHOWNORMAL; the header is what the shell starts the program with.
std::optional<std::int32_t> ShowCommandInHeader(const std::filesystem::path& file) {
    constexpr DWORD kHeaderSize = 0x4C;
    constexpr std::size_t kShowCommandOffset = 0x3C;
    const HANDLE handle = CreateFileW(file.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    unsigned char header[kHeaderSize] = {};
    DWORD read = 0;
    const bool whole = ReadFile(handle, header, kHeaderSize, &read, nullptr) && read == kHeaderSize;
    CloseHandle(handle);
    // Puts four bytes together with the lowest first, whatever the alignment: 07 00 00 00 gives 7.
    // The offset must leave four bytes within the header; the two used here, 0 and 0x3C, do.
    const auto number = [&header](std::size_t offset) {
        return static_cast<std::uint32_t>(header[offset]) |
               static_cast<std::uint32_t>(header[offset + 1]) << 8 |
               static_cast<std::uint32_t>(header[offset + 2]) << 16 |
               static_cast<std::uint32_t>(header[offset + 3]) << 24;
    };
    // A shell link begins with its own header size, so a short file or another first number means
    // the bytes at 0x3C are no show command.
    if (!whole || number(0) != kHeaderSize) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number(kShowCommandOffset));
}

} // namespace

std::string WinShellLink::Extension() const {
    return ".lnk";
}

std::string WinShellLink::ProgramIcon(const std::filesystem::path& program) const {
    return Utf8Path(program);
}

// Returns a default result on success. Until the final move, every failure leaves an existing
// shortcut at this path untouched.
ShellLinkResult WinShellLink::Save(const std::filesystem::path& file,
                                   const ShellLinkFields& fields) {
    if (std::optional<ShellLinkResult> refusal =
            UnwritableShellLinkText(Utf8Path(file), Utf8Path(file.stem()), fields)) {
        return *refusal;
    }

    // Declared before the COM pointers so that it is destroyed after them: they must be released
    // while the apartment still exists.
    ComApartment com;
    ComPtr<IShellLinkW> link = NewShellLink();
    ComPtr<IPersistFile> persist = link ? PersistFileOf(*link) : nullptr;
    if (!persist) {
        return WriteFailed(file, static_cast<DWORD>(REGDB_E_CLASSNOTREG));
    }
    // The whole text is quoted as one argument, which Load undoes. Empty text stays empty, since
    // quoting it would pass the program an empty argument.
    const std::wstring arguments =
        fields.arguments.empty() ? std::wstring() : QuotedArgument(WideFromUtf8(fields.arguments));
    // All the setters run before any result is looked at; the loop below then reports the first
    // failure in this order.
    const HRESULT set[] = {
        link->SetPath(WideFromUtf8(fields.path).c_str()),
        link->SetArguments(arguments.c_str()),
        link->SetWorkingDirectory(WideFromUtf8(fields.workingDirectory).c_str()),
        link->SetIconLocation(WideFromUtf8(fields.iconLocation).c_str(), fields.iconIndex),
        link->SetHotkey(fields.hotkey),
        link->SetShowCmd(fields.showCommand),
    };
    for (const HRESULT result : set) {
        if (FAILED(result)) {
            return WriteFailed(file, static_cast<DWORD>(result));
        }
    }

    // Written beside the file and moved over it, so that the old shortcut stays whole until
    // the new one is complete.
    const std::wstring folder = file.parent_path().empty() ? L"." : file.parent_path().wstring();
    // With 0 as the number, Windows picks an unused name and creates the file, so from here on
    // there is something to delete. Being in the target's folder keeps the move on one volume, as
    // MoveFileExW needs without leave to copy.
    wchar_t temporaryName[MAX_PATH + 1] = {};
    if (GetTempFileNameW(folder.c_str(), L"lnk", 0, temporaryName) == 0) {
        return WriteFailed(file, GetLastError());
    }
    TemporaryFile temporary(temporaryName);
    // FALSE keeps the temporary path from becoming the link object's current file.
    const HRESULT saved = persist->Save(temporary.Path().c_str(), FALSE);
    if (FAILED(saved)) {
        return WriteFailed(file, static_cast<DWORD>(saved));
    }
    if (!MoveFileExW(temporary.Path().c_str(), file.wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The error code is read before the temporary file's destructor runs, whose delete could
        // replace it.
        return WriteFailed(file, GetLastError());
    }
    temporary.Keep();
    return {};
}

// Gives nothing only when the link cannot be created or the file cannot be loaded; a single field
// that cannot be read is left empty or at its default.
std::optional<ShellLinkFields> WinShellLink::Load(const std::filesystem::path& file) {
    ComApartment com;
    ComPtr<IShellLinkW> link = NewShellLink();
    ComPtr<IPersistFile> persist = link ? PersistFileOf(*link) : nullptr;
    if (!persist || FAILED(persist->Load(file.wstring().c_str(), STGM_READ))) {
        return std::nullopt;
    }
    std::vector<wchar_t> text(kTextCapacity);
    // The getters share one buffer. Ending it at the first character beforehand keeps a getter
    // that succeeds without writing from returning the previous field's text.
    const auto read = [&text](auto&& get) -> std::string {
        text[0] = L'\0';
        if (FAILED(get(text.data(), static_cast<int>(text.size())))) {
            return {};
        }
        return Utf8FromWide(text.data());
    };

    ShellLinkFields fields;
    fields.path = TargetOfIdList(*link);
    if (fields.path.empty()) {
        fields.path = read([&](wchar_t* buffer, int size) {
            return link->GetPath(buffer, size, nullptr, SLGP_RAWPATH);
        });
    }
    fields.workingDirectory =
        read([&](wchar_t* buffer, int size) { return link->GetWorkingDirectory(buffer, size); });
    int iconIndex = 0;
    fields.iconLocation = read(
        [&](wchar_t* buffer, int size) { return link->GetIconLocation(buffer, size, &iconIndex); });
    fields.iconIndex = iconIndex;
    const std::string arguments =
        read([&](wchar_t* buffer, int size) { return link->GetArguments(buffer, size); });
    if (!arguments.empty()) {
        // Arguments that do not parse as exactly one are kept as they stand, quotes included, so
        // shortcuts made by other programs still show their command line.
        const std::optional<std::wstring> single = SingleArgument(WideFromUtf8(arguments));
        fields.arguments = single ? Utf8FromWide(*single) : arguments;
    }
    WORD hotkey = 0;
    if (SUCCEEDED(link->GetHotkey(&hotkey))) {
        fields.hotkey = hotkey;
    }
    int showCommand = 0;
    if (const std::optional<std::int32_t> stored = ShowCommandInHeader(file)) {
        fields.showCommand = *stored;
    } else if (SUCCEEDED(link->GetShowCmd(&showCommand))) {
        fields.showCommand = showCommand;
    }
    return fields;
}

std::unique_ptr<ShellLink> CreateShellLink() {
    return std::make_unique<WinShellLink>();
}

} // namespace pagebell
