#pragma once

// What the program and its helper pagebell-open agree on. The helper is started once per
// page opened (and once to find the web browser), loads GIO, does the work, says how it went
// and ends, so that the resident program never keeps GIO loaded.
//
//   pagebell-open --default-browser
//       prints the desktop entry of the desktop's web browser and a line break
//   pagebell-open <desktop entry, or ""> <address>
//       opens the address with that entry, or with the desktop's handler of its scheme
//
// Its exit status is the result; what went wrong is told, in a line of text, on its
// standard output.
namespace pagebell::opener {

enum Status : int {
    // The browser started, or took the address over D-Bus; for --default-browser, one was found.
    kOpened = 0,
    // The browser could not be started or did not take the address; the output says why.
    kNotOpened = 1,
    // No browser is known for the address (or none is the desktop's web browser).
    kNoBrowser = 2,
    kUsage = 64,
};

inline constexpr const char* kDefaultBrowserMode = "--default-browser";

// How long a browser started through D-Bus activation has to take the address. A browser
// that is not running yet starts meanwhile.
inline constexpr int kActivationTimeoutMs = 10000;

} // namespace pagebell::opener
