#pragma once

#include <string_view>

// What the program and its helper pagebell-open agree on. The helper is started once per
// page opened (and once to find the web browser), loads GIO, does the work, says how it went
// and ends, so that the resident program never keeps GIO loaded.
//
//   pagebell-open --default-browser
//       prints the desktop entry of the desktop's web browser and a line break
//   pagebell-open <desktop entry, or ""> <address>
//       opens the address with that entry, or with the desktop's handler of its scheme
//   pagebell-open --program <program> <address, or "">
//       starts that program with the address as its one argument
//
// Its exit status is the result. Its standard output is the report: the line kStartedLine as
// soon as the browser was started (or took the address over D-Bus), before anything else that
// could go wrong, then, when the page did not open, why. So a helper that reported the start
// and then died or ran out of time did open the page; one that died before it did not.
namespace pagebell::opener {

enum Status : int {
    // The browser started, or took the address over D-Bus; for --default-browser, one was found.
    kOpened = 0,
    // The browser could not be started or did not take the address; the report says why.
    kNotOpened = 1,
    // No browser is known for the address (or none is the desktop's web browser).
    kNoBrowser = 2,
    // The browser started and ended within kWatchWindowMs with a failure: the report has its
    // name on one line, then kExitedWord or kSignalWord and the number.
    kBrowserFailed = 3,
    kUsage = 64,
};

inline constexpr const char* kDefaultBrowserMode = "--default-browser";
inline constexpr const char* kProgramMode = "--program";

inline constexpr std::string_view kStartedLine = "started\n";
inline constexpr std::string_view kExitedWord = "exit ";
inline constexpr std::string_view kSignalWord = "signal ";

// How long a browser started through D-Bus activation has to take the address. A browser
// that is not running yet starts meanwhile, which may take as long as the bus lets an
// activation take (25 s); the program is not held up by the wait.
inline constexpr int kActivationTimeoutMs = 30000;

// How long a started browser is watched: one that cannot open its window (no display, a
// refused sandbox) says so and ends within this time. One that ends well (it handed the page
// to its running copy) is reported at once; one still running when the time is up has opened.
inline constexpr int kWatchWindowMs = 2000;

} // namespace pagebell::opener
