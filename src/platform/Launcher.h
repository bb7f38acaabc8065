#pragma once

#include <string>

namespace pagebell {

// What became of a request to open an address.
struct LaunchResult {
    bool opened = false;
    // Why nothing opened, in words for the user (UTF-8); empty when it opened.
    std::string reason;
};

// Opens an address in the browser. `browserPath` identifies the browser in double quotes, as
// the program keeps it: the desktop entry of the default handler, or a program; "" or two
// quotes alone when none is known. `url` is the address in CP932 bytes, handed to the
// browser as one argument.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual LaunchResult Open(const std::string& browserPath, const std::string& url) = 0;
};

} // namespace pagebell
