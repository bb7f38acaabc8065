#pragma once

#include <string>

namespace pagebell {

// Opens an address in the browser. `browserPath` is the browser's executable in double
// quotes, as the program keeps it; `url` is the address in CP932 bytes. Failures are not
// reported: the caller treats the address as opened either way.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void Open(const std::string& browserPath, const std::string& url) = 0;
};

} // namespace pagebell
