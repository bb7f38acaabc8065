/*
 * Runs the opener in its default-browser mode with a ten-second limit and turns its report into a
 * path. A run that did not exit by itself, or exited with another code than kOpened, gives an
 * empty path.
 */
#include "platform/linux/XdgAssociations.h"

#include "platform/linux/OpenerProcess.h"
#include "platform/linux/opener/OpenerProtocol.h"

#include <chrono>

namespace pagebell {
namespace {

constexpr std::chrono::seconds kLookupTimeout{10};

} // namespace

XdgAssociations::XdgAssociations() : XdgAssociations(InstalledOpener()) {}

XdgAssociations::XdgAssociations(std::filesystem::path opener) : opener_(std::move(opener)) {}

std::filesystem::path XdgAssociations::FindWebBrowser() const {
    const OpenerRun run = RunOpener(opener_, {opener::kDefaultBrowserMode}, kLookupTimeout);
    if (run.end != OpenerRun::End::kExited || run.exitCode != opener::kOpened) {
        return {};
    }
    QByteArray entry = run.report;
    // Takes off only the one newline that ends the report.
    if (entry.endsWith('\n')) {
        entry.chop(1);
    }
    return entry.toStdString();
}

} // namespace pagebell
