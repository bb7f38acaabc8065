#pragma once

#include "platform/ShellLink.h"

namespace pagebell {

// Shortcuts as desktop entries (".desktop" key files), the form in which the desktop's
// session starts programs at login. What a desktop entry has no key for (show command, hot
// key, icon index) goes into keys of the program's own, so reading gives back every field.
class DesktopEntryLink final : public ShellLink {
public:
    std::string Extension() const override { return ".desktop"; }
    std::string ProgramIcon(const std::filesystem::path& program) const override;
    ShellLinkResult Save(const std::filesystem::path& file, const ShellLinkFields& fields) override;
    std::optional<ShellLinkFields> Load(const std::filesystem::path& file) override;
};

} // namespace pagebell
