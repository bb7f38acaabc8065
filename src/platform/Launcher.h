#pragma once

#include <functional>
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
    using Outcome = std::function<void(const LaunchResult&)>;

    virtual ~Launcher() = default;
    virtual LaunchResult Open(const std::string& browserPath, const std::string& url) = 0;
    // The same without waiting: `done` is called once with what became of it, later from the
    // event loop where a start takes time (a browser that D-Bus activates may take 25 s), so
    // that the program is served meanwhile. A launcher that answers at once calls it at once.
    virtual void OpenLater(const std::string& browserPath, const std::string& url, Outcome done) {
        done(Open(browserPath, url));
    }
};

} // namespace pagebell
