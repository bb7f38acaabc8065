#pragma once

#include "e2e/DesktopSession.h"

#include <string>
#include <vector>

namespace pagebell::e2e {

// A stand-in browser registered as the desktop's default web browser in the session's HOME.
// It lives in a folder whose name has a blank and writes down the arguments of every start.
class FakeBrowser {
public:
    // `exec` is the Exec line of its desktop entry; "{}" stands for the program's path. The
    // entry is `id`.desktop, with any `extraKeys` lines after the Exec line.
    explicit FakeBrowser(const DesktopSession& desktop, const std::string& exec = "\"{}\" %u",
                         const std::string& id = "fake-browser", const std::string& extraKeys = "");

    const std::filesystem::path& Program() const { return program_; }
    // Each start's arguments, in order.
    std::vector<std::vector<std::string>> Calls() const;
    // Each start's value of PAGEBELL_MARK, in order ("" when unset).
    std::vector<std::string> Marks() const;

private:
    std::filesystem::path program_;
    std::filesystem::path log_;
};

// Writes url.dat at `urlDat` with one entry, given once and due an hour ago, so that the next
// start of the program opens `url`. Returns the time it was due.
double WriteDueEntry(const std::filesystem::path& urlDat, const std::string& key,
                     const std::string& url);

} // namespace pagebell::e2e
