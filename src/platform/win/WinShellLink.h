#pragma once

#include "platform/ShellLink.h"

namespace pagebell {

// Windows shortcuts (.lnk) through the shell's IShellLinkW and IPersistFile.
class WinShellLink final : public ShellLink {
public:
    std::string Extension() const override;
    std::string ProgramIcon(const std::filesystem::path& program) const override;
    ShellLinkResult Save(const std::filesystem::path& file, const ShellLinkFields& fields) override;
    std::optional<ShellLinkFields> Load(const std::filesystem::path& file) override;
};

} // namespace pagebell
