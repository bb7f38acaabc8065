#pragma once

#include <optional>
#include <string>

namespace pagebell {

// Makes `path` a folder that only the user can enter: creates it with access for the user
// alone, or takes the one that is there when it is a real folder (no link) that the user owns,
// closing it to others if it was open. False for anything else, which is left untouched.
bool EnsurePrivateFolder(const std::string& path);

// The folder for the program's sockets: the session's runtime folder when it is the user's own
// and closed to others, else a private folder "pagebell" in the user's cache folder (sessions
// started without a login manager have no runtime folder). Not one in the shared temporary
// folder, whose name another user could take first. Empty when neither can be had, or when
// the cache folder's path is too long for a socket's.
std::optional<std::string> SocketFolder();

// The user's own folder for what the program keeps for a while: "pagebell" in
// $XDG_CACHE_HOME (~/.cache), made for the user alone.
std::optional<std::string> PrivateCacheFolder();

} // namespace pagebell
