#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace pagebell {

// What a shortcut file holds. Texts are UTF-8.
struct ShellLinkFields {
    std::string path;
    std::string workingDirectory;
    std::int32_t showCommand = 5;
    // The key in the low byte, the modifier flags (1 Shift, 2 Ctrl, 4 Alt) in the high byte.
    std::uint16_t hotkey = 0;
    std::string iconLocation;
    std::int32_t iconIndex = 0;
    // One argument passed to the target after its path; none when empty.
    std::string arguments;
};

// The outcome of writing a shortcut: 0, or a negative code with a sentence for the user
// that names the file and the reason.
struct ShellLinkResult {
    std::int32_t code = 0;
    std::string reason;
};

// Writes and reads the platform's shortcut files.
class ShellLink {
public:
    // A text that the shortcut file cannot hold (not UTF-8, or a control character).
    static constexpr std::int32_t kUnwritableText = -2;
    // The file could not be written.
    static constexpr std::int32_t kWriteFailed = -3;

    virtual ~ShellLink() = default;
    // The shortcut files' extension, with its dot.
    virtual std::string Extension() const = 0;
    // The icon location by which a shortcut shows `program` with the icon it was installed
    // with (with icon index 0).
    virtual std::string ProgramIcon(const std::filesystem::path& program) const = 0;
    // Writes the file in one piece: the old file stays whole when writing fails.
    virtual ShellLinkResult Save(const std::filesystem::path& file,
                                 const ShellLinkFields& fields) = 0;
    // Empty when the file cannot be read or is no shortcut.
    virtual std::optional<ShellLinkFields> Load(const std::filesystem::path& file) = 0;
};

// The shell-link object of the platform the program runs on.
std::unique_ptr<ShellLink> CreateShellLink();

} // namespace pagebell
