#pragma once

#include <string>

namespace pagebell::opener {

// The desktop entry of the desktop's web browser, the one `xdg-settings get
// default-web-browser` names. On Xfce it is the entry that Xfce's preferred applications name
// (XfcePreferredBrowser.h), when that is an installed desktop entry that takes addresses.
// Otherwise, and on every other desktop, it is the default handler of https addresses, then of
// http, then of text/html (alone it falls back to a text editor on many desktops), as GIO
// reads mimeapps.list and the entries. Only a handler that takes addresses counts, and GIO
// passes over an entry whose program is not installed. Empty when there is none.
std::string FindDefaultWebBrowser();

} // namespace pagebell::opener
