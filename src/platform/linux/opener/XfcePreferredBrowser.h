#pragma once

#include <optional>
#include <string>

namespace pagebell::opener {

// The desktop file id ("chromium.desktop") that Xfce's preferred applications name as the
// web browser, read as xdg-settings reads it: the WebBrowser= line of the first
// xfce4/helpers.rc that has one, along XDG_CONFIG_HOME (or ~/.config) and then
// XDG_CONFIG_DIRS (or /etc/xdg). The value is only ever a name to look up: none when it holds
// anything but letters, digits, '.', '_' and '-' (a '/' above all), or begins with '.' or '-'.
std::optional<std::string> XfcePreferredBrowser();

} // namespace pagebell::opener
