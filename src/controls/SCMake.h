#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <string>

namespace pagebell {

enum class WNDSTATE : std::int32_t { Normal = 0, Maximize = 1, Minimize = 2 };

// Writes a shortcut file `<SCDir>/<SCName><extension>` that starts `LinkPath`, and reads one
// back into the same properties. It reports failures only by its results and shows nothing.
class TSCMake final : public QObject {
    Q_OBJECT
public:
    // A shortcut word: the key in its low 13 bits, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
    static constexpr std::uint16_t kShift = 0x2000;
    static constexpr std::uint16_t kCtrl = 0x4000;
    static constexpr std::uint16_t kAlt = 0x8000;

    explicit TSCMake(QObject* owner = nullptr);

    // 0 when the file was written; -1 when SCName, SCDir or LinkPath is empty; another
    // negative code when the file could not be written (LastError says why).
    std::int32_t CreateLink();
    // 0 when the shortcut file at `path` was read into the properties; -1 on any failure,
    // with the properties unchanged.
    std::int32_t AnalizeLink(const std::string& path);

    void SetWndState(WNDSTATE state);
    WNDSTATE GetWndState() const;
    void SetSCKey(std::uint16_t shortCut);
    std::uint16_t GetSCKey() const;

    // The platform's shortcut extension with its dot (".desktop").
    std::string Extension() const;
    // The IconPath that shows the program at `program` with its own icon.
    std::string ProgramIcon(const std::string& program) const;
    // The file that CreateLink writes.
    std::filesystem::path LinkFile() const;
    // Why the last CreateLink failed, naming the file, for the user; empty after a success.
    const std::string& LastError() const { return lastError_; }
    // The stored forms of WndState and SCKey, as the shortcut file holds them.
    std::int32_t ShowCommand() const { return showCommand_; }
    std::uint16_t HotKey() const { return hotKey_; }

    std::string SCDir;
    std::string SCName;
    std::string LinkPath;
    std::string WorkDir;
    std::string IconPath;
    std::int32_t IconNo = 0;
    std::string Argument;

private:
    std::int32_t showCommand_ = 5;
    std::uint16_t hotKey_ = 0;
    std::string lastError_;
};

} // namespace pagebell
