#pragma once

#include "platform/Associations.h"

#include <optional>
#include <string>
#include <vector>

namespace pagebell {

// Finds the desktop's default handler the way freedesktop.org's mimeapps.list and GIO do.
// For a web page the handler of https addresses is asked first: text/html alone falls back
// to a text editor on many desktops.
class XdgAssociations final : public Associations {
public:
    std::filesystem::path FindExecutable(const std::filesystem::path& document) const override;

    // The desktop entry ids associated with a MIME type, best first.
    std::vector<std::string> HandlersFor(const std::string& mimeType) const;
    // The absolute path of the program a desktop entry starts, or empty.
    std::filesystem::path ExecutableOf(const std::string& desktopId) const;
};

// The program of a desktop entry's Exec value (its first word, unquoted), or empty.
std::string ProgramOfExec(const std::string& exec);

} // namespace pagebell
