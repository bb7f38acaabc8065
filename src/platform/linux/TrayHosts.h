#pragma once

namespace pagebell {

// Whether a panel is there to show a tray icon, asked of the desktop directly, so that Qt's
// tray support is not set up before a panel exists (it settles on one kind of tray the first
// time it looks and keeps to it).

// A StatusNotifierItem host is registered with the watcher on the session bus.
bool StatusNotifierHostPresent();
// An XEmbed system tray owns the X display's tray selection.
bool XEmbedTrayPresent();

} // namespace pagebell
