#pragma once

#include "platform/ShellLink.h"

#include <optional>
#include <string>

namespace pagebell {

// Shortcut files hold UTF-8 (or UTF-16) texts without control characters. The refusal that
// names the first text of the shortcut that breaks this, with the file as `fileShown` says
// it; none when every text can be written.
std::optional<ShellLinkResult> UnwritableShellLinkText(const std::string& fileShown,
                                                       const std::string& name,
                                                       const ShellLinkFields& fields);

} // namespace pagebell
