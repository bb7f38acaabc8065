#pragma once

#include "platform/Associations.h"

#include <string>

namespace pagebell {

// The program Windows opens web addresses with: the handler of https, else of http, else of
// .html files.
class WinAssociations final : public Associations {
public:
    std::filesystem::path FindWebBrowser() const override;
};

// That program in double quotes (UTF-8), as the program keeps its browser; two quotes alone
// when Windows names none.
std::string QuotedDefaultBrowser();

} // namespace pagebell
