#pragma once

#include "platform/Associations.h"

namespace pagebell {

// Asks GIO for the desktop's default handler, which reads mimeapps.list and the desktop
// entries as freedesktop.org describes them. The handler of https addresses is asked first,
// then http, then text/html: text/html alone falls back to a text editor on many desktops.
// Only a handler that takes addresses counts, and GIO passes over an entry whose program is
// not installed.
class XdgAssociations final : public Associations {
public:
    std::filesystem::path FindWebBrowser() const override;
};

} // namespace pagebell
