#pragma once

#include <optional>
#include <string>

namespace pagebell {

// Makes `path` a folder that only the user can enter: creates it with access for the user
// alone, or takes the one that is there when it is a real folder (no link) that the user owns,
// closing it to others if it was open. False for anything else, which is left untouched.
bool EnsurePrivateFolder(const std::string& path);

// The folder for the program's sockets: the session's runtime folder when it is the user's own
// and closed to others, else a private folder of the user's in the temporary folder (sessions
// started without a login manager have no runtime folder). Empty when neither can be had, as
// when somebody else has taken the temporary folder's name first.
std::optional<std::string> SocketFolder();

} // namespace pagebell
