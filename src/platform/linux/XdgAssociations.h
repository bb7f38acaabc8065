#pragma once

#include "platform/Associations.h"

namespace pagebell {

// Asks the helper pagebell-open for the desktop's default web browser, which it looks up
// through GIO (opener/DefaultBrowser.h), so that the resident program never loads GIO itself.
class XdgAssociations final : public Associations {
public:
    // With the helper that came with the program.
    XdgAssociations();
    explicit XdgAssociations(std::filesystem::path opener);

    std::filesystem::path FindWebBrowser() const override;

private:
    std::filesystem::path opener_;
};

} // namespace pagebell
