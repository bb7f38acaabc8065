#pragma once

namespace pagebell::opener {

// Whether the desktop is Xfce by the rule of xdg-settings (xdg-utils), so that the browser
// found here is the one `xdg-settings get default-web-browser` names: XDG_CURRENT_DESKTOP is
// exactly "XFCE"; or it names no desktop xdg-settings knows, no other desktop's session
// variable is set, DESKTOP_SESSION is "xfce", "xfce4" or "Xfce Session", and no GNOME session
// manager is on the session bus. The marks on the X root window that xdg-settings also looks
// for are not read: an Xfce session has set XDG_CURRENT_DESKTOP for years.
bool IsXfceSession();

} // namespace pagebell::opener
