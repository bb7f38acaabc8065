/*
 * Keeps a shortcut's properties and converts them to and from their stored form. The setters turn
 * window state and key into showCommand_ and hotKey_; CreateLink checks the properties and hands
 * them to a ShellLink, while AnalizeLink fills the same members from a file. A ShellLink is asked
 * for afresh in each call and not kept.
 */
#include "controls/SCMake.h"

#include "platform/ShellLink.h"
#include "store/PathText.h"

namespace pagebell {
namespace {

constexpr std::int32_t kMissingProperty = -1;
constexpr std::int32_t kShowMaximized = 3;
constexpr std::int32_t kShowMinNoActive = 7;
constexpr std::int32_t kShow = 5;
// Modifier flags of a stored hot key, in its high byte.
constexpr std::uint16_t kHotkeyShift = 0x0100;
constexpr std::uint16_t kHotkeyControl = 0x0200;
constexpr std::uint16_t kHotkeyAlt = 0x0400;
constexpr std::uint16_t kShortCutKey = 0x1FFF;

} // namespace

TSCMake::TSCMake(QObject* owner) : QObject(owner) {}

std::string TSCMake::Extension() const {
    return CreateShellLink()->Extension();
}

std::string TSCMake::ProgramIcon(const std::string& program) const {
    return CreateShellLink()->ProgramIcon(program);
}

std::filesystem::path TSCMake::LinkFile() const {
    // The extension is appended to the text rather than set on the path, so a dot in the name
    // survives: "a.b" gives "a.b.desktop".
    return PathFromUtf8(SCDir) / PathFromUtf8(SCName + Extension());
}

std::int32_t TSCMake::CreateLink() {
    lastError_.clear();
    if (SCName.empty() || SCDir.empty() || LinkPath.empty()) {
        lastError_ = tr("ショートカットの名前、フォルダ、リンク先のどれかが空です。").toStdString();
        return kMissingProperty;
    }
    // Modifiers without a key in the low byte are no hot key, so 0x0300 is written as 0.
    if ((hotKey_ & 0xFF) == 0) {
        hotKey_ = 0;
    }
    // The name is one file in SCDir: a separator in it would write somewhere else.
    if (SCName.find('/') != std::string::npos) {
        lastError_ = tr("ショートカットの名前「%1」に区切り文字「/」があります。")
                         .arg(QString::fromStdString(SCName))
                         .toStdString();
        return ShellLink::kUnwritableText;
    }
    // Values are matched by position, so this order must follow the declaration of
    // ShellLinkFields.
    const ShellLinkFields fields{LinkPath, WorkDir, showCommand_, hotKey_,
                                 IconPath, IconNo,  Argument};
    const ShellLinkResult result = CreateShellLink()->Save(LinkFile(), fields);
    lastError_ = result.reason;
    return result.code;
}

// The extension is the text from the last dot of the file name, matched with case.
std::int32_t TSCMake::AnalizeLink(const std::string& path) {
    const std::unique_ptr<ShellLink> link = CreateShellLink();
    const std::filesystem::path file = PathFromUtf8(path);
    const std::string name = Utf8FromPath(file.filename());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.substr(dot) != link->Extension()) {
        return kMissingProperty;
    }
    const std::optional<ShellLinkFields> fields = link->Load(file);
    if (!fields) {
        return kMissingProperty;
    }
    // The properties change only from here on, after the checks have passed, so a failure leaves
    // them intact. For "a.b.desktop" the name becomes "a.b".
    SCName = name.substr(0, dot);
    SCDir = Utf8FromPath(file.parent_path());
    LinkPath = fields->path;
    WorkDir = fields->workingDirectory;
    showCommand_ = fields->showCommand;
    hotKey_ = fields->hotkey;
    IconPath = fields->iconLocation;
    IconNo = fields->iconIndex;
    Argument = fields->arguments;
    return 0;
}

void TSCMake::SetWndState(WNDSTATE state) {
    switch (state) {
    case WNDSTATE::Maximize:
        showCommand_ = kShowMaximized;
        break;
    case WNDSTATE::Minimize:
        showCommand_ = kShowMinNoActive;
        break;
    default:
        showCommand_ = kShow;
    }
}

// A stored command other than these two reads as Normal, but stays in showCommand_ and is written
// back by CreateLink until SetWndState replaces it.
WNDSTATE TSCMake::GetWndState() const {
    switch (showCommand_) {
    case kShowMaximized:
        return WNDSTATE::Maximize;
    case kShowMinNoActive:
        return WNDSTATE::Minimize;
    default:
        return WNDSTATE::Normal;
    }
}

// Moves the modifiers from the top three bits to the flags of a stored hot key: 0x6041 (Shift,
// Ctrl and key 0x41) becomes 0x0341. Modifiers without a key store 0.
void TSCMake::SetSCKey(std::uint16_t shortCut) {
    hotKey_ = shortCut & kShortCutKey;
    if (hotKey_ == 0) {
        return;
    }
    if (shortCut & kShift) {
        hotKey_ |= kHotkeyShift;
    }
    if (shortCut & kAlt) {
        hotKey_ |= kHotkeyAlt;
    }
    if (shortCut & kCtrl) {
        hotKey_ |= kHotkeyControl;
    }
}

// Undoes SetSCKey for a key that fits the low byte: 0x0341 gives 0x6041 again.
std::uint16_t TSCMake::GetSCKey() const {
    std::uint16_t shortCut = hotKey_ & 0xFF;
    if (hotKey_ & kHotkeyShift) {
        shortCut |= kShift;
    }
    if (hotKey_ & kHotkeyAlt) {
        shortCut |= kAlt;
    }
    if (hotKey_ & kHotkeyControl) {
        shortCut |= kCtrl;
    }
    return shortCut;
}

} // namespace pagebell
