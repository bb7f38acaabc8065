#pragma once

#include <filesystem>

namespace pagebell {

// The program the desktop opens web pages with.
class Associations {
public:
    virtual ~Associations() = default;
    // The desktop entry of the default web browser, or empty when the desktop names none.
    virtual std::filesystem::path FindWebBrowser() const = 0;
};

} // namespace pagebell
