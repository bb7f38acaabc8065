/*
 * Turns a data folder into the names of its mutex and its pipe. FolderKey brings different
 * spellings of a path to one form, UserFolderHash joins that with the user's SID and hashes it,
 * and the two name functions add their prefixes. Each process works the names out for itself, so a
 * change to any step keeps copies with the old and the new rule from finding each other. A step
 * that fails gives an empty string, which is passed on up to an empty name.
 */
#include "platform/win/InstanceNames.h"

#include "platform/win/UserSid.h"

#include <windows.h>

#include <bcrypt.h>

#include <array>
#include <optional>

namespace pagebell {
namespace {

// The first half of the digest, which makes 32 hex digits.
constexpr std::size_t kNameHashBytes = 16;

std::wstring FullPath(const std::wstring& path) {
    // Asked for with no buffer, the size includes the terminating null; the length that the second
    // call returns does not.
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return {};
    }
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    // A relative path can grow between the two calls if the current folder changes; the result is
    // then the size needed, not a length.
    if (length == 0 || length >= size) {
        return {};
    }
    full.resize(length);
    return full;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// "C:\" keeps its separator: "C:" alone means the drive's current folder.
void DropTrailingSeparators(std::wstring& path) {
    // "C:\data\\" becomes "C:\data"; a lone separator stays.
    while (path.size() > 1 && IsSeparator(path.back()) && path[path.size() - 2] != L':') {
        path.pop_back();
    }
}

std::wstring LowerCase(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The invariant locale keeps the user's language settings out of the name. As the size leaves
    // out the terminating null, so does the result.
    const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.c_str(), size,
                                       nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring lower(static_cast<std::size_t>(length), L'\0');
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.c_str(), size, lower.data(),
                    length, nullptr, nullptr, 0);
    return lower;
}

std::optional<std::array<BYTE, 32>> Sha256(const void* data, std::size_t size) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(
            ::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        return std::nullopt;
    }
    // Set only when both hashing steps succeed; either way the hash is destroyed before its
    // algorithm is closed.
    std::optional<std::array<BYTE, 32>> digest;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
        std::array<BYTE, 32> out{};
        if (BCRYPT_SUCCESS(::BCryptHashData(hash, static_cast<PUCHAR>(const_cast<void*>(data)),
                                            static_cast<ULONG>(size), 0)) &&
            BCRYPT_SUCCESS(::BCryptFinishHash(hash, out.data(), ULONG{out.size()}, 0))) {
            digest = out;
        }
        ::BCryptDestroyHash(hash);
    }
    ::BCryptCloseAlgorithmProvider(algorithm, 0);
    return digest;
}

// The user and the folder, hashed: a name must stay short, and a path may be long.
std::wstring UserFolderHash(const std::filesystem::path& folder) {
    const std::wstring user = SidText(CurrentUserSid());
    const std::wstring key = FolderKey(folder);
    if (user.empty() || key.empty()) {
        return {};
    }
    const std::wstring text = user + L'|' + key;
    // Hashes the UTF-16 code units as they lie in memory, so the size is counted in bytes, not
    // characters.
    const auto digest = Sha256(text.data(), text.size() * sizeof(wchar_t));
    if (!digest) {
        return {};
    }
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    for (std::size_t i = 0; i < kNameHashBytes; ++i) {
        // High half first: the byte 0x3F gives "3f".
        hex += kDigits[(*digest)[i] >> 4];
        hex += kDigits[(*digest)[i] & 0xF];
    }
    return hex;
}

} // namespace

// "C:\Data\" and "c:/data" both give "c:\data". The folder need not exist, and a relative path is
// taken from the current folder.
std::wstring FolderKey(const std::filesystem::path& folder) {
    std::wstring full = FullPath(folder.wstring());
    DropTrailingSeparators(full);
    return LowerCase(full);
}

std::wstring LockMutexName(const std::filesystem::path& folder) {
    const std::wstring hash = UserFolderHash(folder);
    return hash.empty() ? std::wstring() : L"Local\\Pagebell-" + hash;
}

std::wstring HandOverPipeName(const std::filesystem::path& folder) {
    const std::wstring hash = UserFolderHash(folder);
    DWORD session = 0;
    if (hash.empty() || !::ProcessIdToSessionId(::GetCurrentProcessId(), &session)) {
        return {};
    }
    // In session 1 the name is \\.\pipe\Pagebell-1- and the 32 digits.
    return L"\\\\.\\pipe\\Pagebell-" + std::to_wstring(session) + L'-' + hash;
}

} // namespace pagebell
