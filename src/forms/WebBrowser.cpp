// The desktop names its web browser without any file of ours: the handler's desktop entry is
// kept, in quotes, as the browser to start.
#include "forms/AppContext.h"
#include "platform/Associations.h"
#include "store/PathText.h"

#include <filesystem>

namespace pagebell {

std::string QuotedWebBrowser(const Associations& associations) {
    const std::filesystem::path browser = associations.FindWebBrowser();
    // Appended piece by piece: GCC 12 at -O3 takes "\"" + string for an overlapping copy.
    std::string quoted(1, '"');
    quoted += Utf8FromPath(browser);
    quoted += '"';
    return quoted;
}

} // namespace pagebell
