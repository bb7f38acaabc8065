/*
 * Checks the Favorites and Startup paths against the live shell settings. One test reads them as
 * they are; the other points Favorites at a scratch folder through the user's registry and puts
 * the old value back afterwards.
 */
#include "platform/win/KnownFolders.h"

#include "ShellTestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace pagebell::test {
namespace {

TEST(KnownFolders, AreExistingFoldersWithAbsolutePaths) {
    const struct {
        const char* name;
        std::filesystem::path path;
    } cases[] = {{"Favorites", FavoritesFolder()}, {"Startup", StartupFolder()}};
    for (const auto& c : cases) {
        EXPECT_TRUE(c.path.is_absolute()) << c.name << ": " << c.path;
        EXPECT_TRUE(std::filesystem::is_directory(c.path)) << c.name << ": " << c.path;
    }
    EXPECT_NE(FavoritesFolder(), StartupFolder());
}

// The user's Favorites folder as the shell's registry names it, put back however the test ends.
class RedirectedFavorites {
public:
    explicit RedirectedFavorites(const std::filesystem::path& to) {
        result_ = RegOpenKeyExW(HKEY_CURRENT_USER, kUserShellFolders, 0,
                                KEY_QUERY_VALUE | KEY_SET_VALUE, &key_);
        if (result_ != ERROR_SUCCESS) {
            return;
        }
        // The first query gives the size in bytes, the second the data: 22 bytes make 11 UTF-16
        // units. The text is kept as stored, with any terminator, so that it can be written back
        // unchanged.
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key_, kFavorites, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            old_.assign(size / sizeof(wchar_t), L'\0');
            RegQueryValueExW(key_, kFavorites, nullptr, &type, reinterpret_cast<BYTE*>(old_.data()),
                             &size);
            oldType_ = type;
        }
        // The terminator is added because a registry string's size counts it.
        result_ = Set(REG_EXPAND_SZ, to.wstring() + L'\0');
    }
    ~RedirectedFavorites() {
        if (!key_) {
            return;
        }
        // Type 0 means that no value was read before, so the one set here is deleted instead of
        // replaced.
        if (oldType_) {
            Set(oldType_, old_);
        } else {
            RegDeleteValueW(key_, kFavorites);
        }
        RegCloseKey(key_);
    }
    RedirectedFavorites(const RedirectedFavorites&) = delete;
    RedirectedFavorites& operator=(const RedirectedFavorites&) = delete;
    LSTATUS Result() const { return result_; }

private:
    static constexpr const wchar_t* kUserShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* kFavorites = L"Favorites";

    LSTATUS Set(DWORD type, const std::wstring& value) {
        return RegSetValueExW(key_, kFavorites, 0, type,
                              reinterpret_cast<const BYTE*>(value.data()),
                              static_cast<DWORD>(value.size() * sizeof(wchar_t)));
    }

    HKEY key_ = nullptr;
    std::wstring old_;
    DWORD oldType_ = 0;
    LSTATUS result_ = ERROR_INVALID_FUNCTION;
};

// Characters outside the ANSI code page survive only when the path is made from UTF-16.
TEST(KnownFolders, KeepCharactersOutsideTheAnsiCodePage) {
    const ShellTestFolder folder(L"\u304a\u6c17\u306b\u5165\u308a \u2603 \U0001F600");
    // Declared after the folder and so destroyed before it: the registry stops naming the scratch
    // folder while that object still exists.
    const RedirectedFavorites redirected(folder.Path());
    ASSERT_EQ(redirected.Result(), ERROR_SUCCESS);
    EXPECT_EQ(FavoritesFolder().wstring(), folder.Path().wstring());
}

} // namespace
} // namespace pagebell::test
