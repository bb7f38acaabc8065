#include "platform/linux/DesktopEntry.h"

#include "platform/ShellLinkTexts.h"

#include "store/FileIo.h"

#include <glib.h>

#include <exception>
#include <limits>
#include <string_view>
#include <vector>

// The build names the installed icon after the application id.
#ifndef PAGEBELL_APP_ID
#error "PAGEBELL_APP_ID must name the program's menu entry"
#endif

namespace pagebell {
namespace {

constexpr const char* kGroup = G_KEY_FILE_DESKTOP_GROUP;
constexpr const char* kShowCommandKey = "X-Pagebell-ShowCommand";
constexpr const char* kHotkeyKey = "X-Pagebell-Hotkey";
constexpr const char* kIconIndexKey = "X-Pagebell-IconIndex";
// Desktop entries are small; anything larger is no shortcut of ours.
constexpr std::size_t kMaxEntryBytes = 1 << 20;
// Seconds the session waits before starting the program, so that the panel with the
// notification area is up when the tray icon is added.
constexpr int kAutostartDelaySeconds = 5;

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

// One word of an Exec line: quoted when it is empty or holds a character the Exec rules reserve,
// with the characters that stay special inside quotes escaped, and every percent sign doubled so
// that none is taken for a field code.
std::string ExecWord(std::string_view word) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    constexpr std::string_view kEscapedInQuotes = "\"`$\\";
    const bool quote = word.empty() || word.find_first_of(kReserved) != std::string_view::npos;
    std::string out = quote ? "\"" : "";
    for (const char c : word) {
        if (quote && kEscapedInQuotes.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
        if (c == '%') {
            out += '%';
        }
    }
    if (quote) {
        out += '"';
    }
    return out;
}

std::string CollapsePercents(std::string_view exec) {
    std::string out;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        out += exec[i];
        if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            ++i;
        }
    }
    return out;
}

// The Exec line's words, unquoted as the desktop's launcher reads them.
std::optional<std::vector<std::string>> ExecWords(std::string_view exec) {
    if (exec.find_first_not_of(" \t") == std::string_view::npos) {
        return std::vector<std::string>();
    }
    const std::string line = CollapsePercents(exec);
    gint count = 0;
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(line.c_str(), &count, &argv, nullptr)) {
        return std::nullopt;
    }
    std::vector<std::string> words(argv, argv + count);
    g_strfreev(argv);
    return words;
}

std::string ReadString(GKeyFile* file, const char* key) {
    GText value(g_key_file_get_string(file, kGroup, key, nullptr));
    return value ? std::string(value.get()) : std::string();
}

// A missing or malformed number reads as `fallback`.
std::int64_t ReadNumber(GKeyFile* file, const char* key, std::int64_t fallback) {
    GError* error = nullptr;
    const gint64 value = g_key_file_get_int64(file, kGroup, key, &error);
    if (error) {
        g_error_free(error);
        return fallback;
    }
    return value;
}

template <typename Number> Number InRange(std::int64_t value, Number fallback) {
    return value >= std::numeric_limits<Number>::min() &&
                   value <= std::numeric_limits<Number>::max()
               ? static_cast<Number>(value)
               : fallback;
}

} // namespace

ShellLinkResult DesktopEntryLink::Save(const std::filesystem::path& file,
                                       const ShellLinkFields& fields) {
    const std::string name = file.stem().string();
    if (std::optional<ShellLinkResult> refusal =
            UnwritableShellLinkText(file.string(), name, fields)) {
        return *refusal;
    }
    std::string exec = ExecWord(fields.path);
    if (!fields.arguments.empty()) {
        exec += ' ';
        exec += ExecWord(fields.arguments);
    }

    KeyFile entry(g_key_file_new());
    g_key_file_set_string(entry.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_TYPE,
                          G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
    g_key_file_set_string(entry.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_NAME, name.c_str());
    g_key_file_set_string(entry.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, exec.c_str());
    // A session skips an entry whose program is gone, as after the program was uninstalled,
    // instead of failing to start it at every login.
    if (!fields.path.empty()) {
        g_key_file_set_string(entry.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC,
                              fields.path.c_str());
    }
    if (!fields.workingDirectory.empty()) {
        g_key_file_set_string(entry.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_PATH,
                              fields.workingDirectory.c_str());
    }
    if (!fields.iconLocation.empty()) {
        g_key_file_set_string(entry.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_ICON,
                              fields.iconLocation.c_str());
    }
    g_key_file_set_boolean(entry.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_TERMINAL, FALSE);
    g_key_file_set_integer(entry.get(), kGroup, kShowCommandKey, fields.showCommand);
    g_key_file_set_integer(entry.get(), kGroup, kHotkeyKey, fields.hotkey);
    g_key_file_set_integer(entry.get(), kGroup, kIconIndexKey, fields.iconIndex);
    g_key_file_set_integer(entry.get(), kGroup, "X-GNOME-Autostart-Delay", kAutostartDelaySeconds);
    g_key_file_set_string(entry.get(), kGroup, "X-KDE-autostart-after", "panel");

    gsize length = 0;
    GText data(g_key_file_to_data(entry.get(), &length, nullptr));
    try {
        WriteFileAtomically(file, std::string_view(data.get(), length));
    } catch (const std::exception& error) {
        return {kWriteFailed, error.what()};
    }
    return {};
}

std::optional<ShellLinkFields> DesktopEntryLink::Load(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = ReadRegularFileStart(file, kMaxEntryBytes + 1);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    KeyFile entry(g_key_file_new());
    if (bytes.size() > kMaxEntryBytes ||
        !g_key_file_load_from_data(entry.get(), bytes.data(), bytes.size(), G_KEY_FILE_NONE,
                                   nullptr) ||
        !g_key_file_has_group(entry.get(), kGroup)) {
        return std::nullopt;
    }
    ShellLinkFields fields;
    const std::optional<std::vector<std::string>> words =
        ExecWords(ReadString(entry.get(), G_KEY_FILE_DESKTOP_KEY_EXEC));
    if (!words) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < words->size(); ++i) {
        std::string& into = i == 0 ? fields.path : fields.arguments;
        if (i > 1) {
            into += ' ';
        }
        into += (*words)[i];
    }
    fields.workingDirectory = ReadString(entry.get(), G_KEY_FILE_DESKTOP_KEY_PATH);
    fields.iconLocation = ReadString(entry.get(), G_KEY_FILE_DESKTOP_KEY_ICON);
    fields.showCommand = InRange<std::int32_t>(ReadNumber(entry.get(), kShowCommandKey, 5), 5);
    fields.hotkey = InRange<std::uint16_t>(ReadNumber(entry.get(), kHotkeyKey, 0), 0);
    fields.iconIndex = InRange<std::int32_t>(ReadNumber(entry.get(), kIconIndexKey, 0), 0);
    return fields;
}

// The name under which the program's icon is installed into the icon theme, as its menu entry
// names it.
std::string DesktopEntryLink::ProgramIcon(const std::filesystem::path&) const {
    return PAGEBELL_APP_ID;
}

std::unique_ptr<ShellLink> CreateShellLink() {
    return std::make_unique<DesktopEntryLink>();
}

} // namespace pagebell
