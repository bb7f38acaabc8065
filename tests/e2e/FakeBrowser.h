#pragma once

#include "e2e/DesktopSession.h"

#include <string>
#include <vector>

namespace pagebell::e2e {

// A stand-in browser registered as the desktop's default web browser in the session's HOME.
// It writes down the arguments of every start.
class FakeBrowser {
public:
    explicit FakeBrowser(const DesktopSession& desktop);

    const std::filesystem::path& Program() const { return program_; }
    // Each start's arguments, in order.
    std::vector<std::vector<std::string>> Calls() const;

private:
    std::filesystem::path program_;
    std::filesystem::path log_;
};

} // namespace pagebell::e2e
