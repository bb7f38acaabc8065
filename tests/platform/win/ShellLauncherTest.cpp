/*
 * Starts a small recorder program in place of the browser and compares the arguments it received
 * with the address handed to ShellLauncher::Open. LaunchWith names a new record file in an
 * environment variable and calls Open, then RecordedArguments polls until the recorder has
 * finished that file. Other tests look only at the refusal and its reason, or register a URL
 * scheme so that the shell itself opens the address with the recorder. Browser paths are passed as
 * UTF-8, addresses as CP932 bytes.
 */
#include "platform/win/ShellLauncher.h"

#include "platform/win/WideText.h"

#include "ShellTestFolder.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace pagebell::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

const std::string kNotStarted = "ブラウザを起動できません。\n";

std::string Utf8(const std::filesystem::path& path) {
    return Utf8FromWide(path.wstring());
}

std::string Quoted(const std::filesystem::path& program) {
    return "\"" + Utf8(program) + "\"";
}

// The stand-in browser is built beside the tests.
std::filesystem::path Recorder() {
    std::wstring self(MAX_PATH * 4, L'\0');
    // The call returns the length without the ending null, so the resize cuts the buffer to the
    // path itself.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / L"win_argument_recorder.exe";
}

// The record's text once the recorder has finished it: the file can be seen, and be held open
// by the rename, a moment before it can be read.
std::optional<std::wstring> CompleteRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::wstring record(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy_n(bytes.begin(), record.size() * sizeof(wchar_t),
                reinterpret_cast<char*>(record.data()));
    // The closing newline marks a finished record; a file that is empty or half written counts as
    // not there yet.
    if (record.empty() || record.back() != L'\n') {
        return std::nullopt;
    }
    record.pop_back();
    return record;
}

// The arguments the recorder wrote to `file`, once it has; empty if it has not by the deadline.
std::optional<std::vector<std::wstring>> RecordedArguments(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<std::wstring> record;
    while (!(record = CompleteRecord(file))) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        Sleep(20);
    }
    std::vector<std::wstring> arguments;
    // Each argument ends with a null. For a, null, b, c, null the pieces are 0 to 1 and 2 to 4,
    // giving "a" and "bc"; start is then 5, the size, and the loop ends. A record with nothing
    // before its newline gives an empty list, which differs from no list.
    for (std::size_t start = 0; start < record->size();) {
        const std::size_t end = record->find(L'\0', start);
        arguments.push_back(record->substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// A scheme of the user's own whose addresses the shell opens with the recorder, removed again
// however the test ends.
class RecorderScheme {
public:
    static constexpr const wchar_t* kName = L"pagebell-recorder-scheme";

    RecorderScheme() {
        // The shell puts the address in place of %1; the quotes round it keep an address with
        // spaces a single argument.
        const std::wstring command = L"\"" + Recorder().wstring() + L"\" \"%1\"";
        // An empty value named URL Protocol is what marks the key as a URL scheme to the shell.
        result_ = Set(L"", L"URL Protocol", L"");
        if (result_ == ERROR_SUCCESS) {
            result_ = Set(L"\\shell\\open\\command", nullptr, command);
        }
    }
    ~RecorderScheme() { RegDeleteTreeW(HKEY_CLASSES_ROOT, Key(L"").c_str()); }
    RecorderScheme(const RecorderScheme&) = delete;
    RecorderScheme& operator=(const RecorderScheme&) = delete;
    LSTATUS Result() const { return result_; }

private:
    static std::wstring Key(const wchar_t* below) { return std::wstring(kName) + below; }
    static LSTATUS Set(const wchar_t* below, const wchar_t* name, const std::wstring& value) {
        HKEY key = nullptr;
        LSTATUS result = RegCreateKeyExW(HKEY_CLASSES_ROOT, Key(below).c_str(), 0, nullptr, 0,
                                         KEY_SET_VALUE, nullptr, &key, nullptr);
        if (result != ERROR_SUCCESS) {
            return result;
        }
        // REG_SZ data is counted in bytes with its ending null, so an empty value is 2 bytes long.
        // A null name sets the key's default value, where the shell looks for the command.
        result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        return result;
    }

    LSTATUS result_ = ERROR_SUCCESS;
};

class ShellLauncherTest : public testing::Test {
protected:
    // Launches the recorder as the browser and gives what it received.
    std::optional<std::vector<std::wstring>> Launch(const std::string& url) {
        return LaunchWith(Quoted(Recorder()), url);
    }
    // Launches through `browserPath`, which ends in the recorder, and gives what it received.
    std::optional<std::vector<std::wstring>> LaunchWith(const std::string& browserPath,
                                                        const std::string& url) {
        // A new number for each launch keeps an earlier record from being read as this one's.
        const std::filesystem::path record = folder.Path() / std::to_wstring(++launches);
        // Has to be set before Open, since a child process gets a copy of the environment when it
        // starts.
        SetEnvironmentVariableW(L"PAGEBELL_RECORD_TO", record.wstring().c_str());
        const LaunchResult result = launcher.Open(browserPath, url);
        EXPECT_TRUE(result.opened) << url << ": " << result.reason;
        EXPECT_EQ(result.reason, "");
        if (!result.opened) {
            return std::nullopt;
        }
        return RecordedArguments(record);
    }

    ShellTestFolder folder{L"records"};
    ShellLauncher launcher;
    int launches = 0;
};

TEST_F(ShellLauncherTest, HandsTheBrowserTheAddressAsOneArgument) {
    ASSERT_TRUE(std::filesystem::is_regular_file(Recorder())) << Recorder();
    // Backslashes before a quote are halved when a command line is split, so an address ending in
    // one would swallow the closing quote unless it is doubled. The other cases check that spaces,
    // percent signs and shell characters arrive unchanged.
    const struct {
        std::string cp932;
        std::wstring address;
    } cases[] = {
        {"https://example.com/", L"https://example.com/"},
        {"https://example.com/a b", L"https://example.com/a b"},
        {"https://example.com/?q=\"x y\"", L"https://example.com/?q=\"x y\""},
        {R"(https://example.com/a\b\)", LR"(https://example.com/a\b\)"},
        {R"(https://example.com/a\\"b)", LR"(https://example.com/a\\"b)"},
        {"https://example.com/?a=1&b=2^3|4<5>(6)", L"https://example.com/?a=1&b=2^3|4<5>(6)"},
        {"https://example.com/%PATH%/%1/%%", L"https://example.com/%PATH%/%1/%%"},
        {"  https://example.com/\t ", L"  https://example.com/\t "},
        // 天気予報: the third character's second byte is a backslash in CP932.
        {"https://example.com/\x93\x56\x8b\x43\x97\x5c\x95\xf1",
         L"https://example.com/\u5929\u6c17\u4e88\u5831"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Launch(c.cp932), std::vector<std::wstring>{c.address}) << c.cp932;
    }
}

TEST_F(ShellLauncherTest, GivesNoArgumentForNoAddress) {
    EXPECT_EQ(Launch(""), std::vector<std::wstring>{});
}

TEST_F(ShellLauncherTest, RefusesAddressesThatReadAsOptions) {
    // Blanks before the hyphen do not hide it, and the reason repeats the address with those
    // blanks.
    for (const char* url : {"-new-window", "  -x", "\t--kiosk https://example.com/"}) {
        const LaunchResult result = launcher.Open(Quoted(Recorder()), url);
        EXPECT_FALSE(result.opened) << url;
        EXPECT_THAT(result.reason, StartsWith("「-」で始まるURL")) << url;
        EXPECT_THAT(result.reason, HasSubstr(url));
    }
}

TEST_F(ShellLauncherTest, SaysWhyABrowserDidNotStart) {
    const std::filesystem::path missing = folder.Path() / L"gone" / L"\u30d6\u30e9\u30a6\u30b6.exe";
    // Both spellings must lead to the same reason, with the path shown without quotes.
    for (const std::string& browser : {Quoted(missing), Utf8(missing)}) {
        const LaunchResult result = launcher.Open(browser, "https://example.com/");
        EXPECT_FALSE(result.opened) << browser;
        EXPECT_THAT(result.reason, StartsWith(kNotStarted + Utf8(missing) + ": ")) << browser;
        // The 2 stands for the colon and space, so some text about the failure has to follow them.
        EXPECT_GT(result.reason.size(), kNotStarted.size() + Utf8(missing).size() + 2) << browser;
    }
}

TEST_F(ShellLauncherTest, WithoutABrowserNeedsAnAddressTheShellKnows) {
    // A pair of quotes with nothing between them counts as no browser, like the empty text.
    for (const std::string& none : {std::string(), std::string("\"\"")}) {
        const LaunchResult nothing = launcher.Open(none, "");
        EXPECT_FALSE(nothing.opened);
        EXPECT_EQ(nothing.reason, "既定のブラウザが見つかりません。");
        const LaunchResult unknown = launcher.Open(none, "pagebell-unknown-scheme:page");
        EXPECT_FALSE(unknown.opened);
        EXPECT_FALSE(unknown.reason.empty());
    }
}

TEST_F(ShellLauncherTest, WithoutABrowserLetsTheShellOpenTheAddress) {
    const RecorderScheme scheme;
    // A new key under HKEY_CLASSES_ROOT is stored for the whole machine, which an ordinary user
    // may not write.
    if (scheme.Result() == ERROR_ACCESS_DENIED) {
        GTEST_SKIP() << "a scheme for every user needs an administrator";
    }
    ASSERT_EQ(scheme.Result(), ERROR_SUCCESS);
    const std::string url = "pagebell-recorder-scheme:page?a=1&b=2";
    for (const std::string& none : {std::string(), std::string("\"\""), std::string("  ")}) {
        EXPECT_EQ(LaunchWith(none, url), std::vector<std::wstring>{WideFromUtf8(url)}) << none;
    }
}

} // namespace
} // namespace pagebell::test
