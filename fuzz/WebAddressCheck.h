#pragma once

#include "platform/linux/BookmarkAddress.h"

#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pagebell::fuzz {

inline bool IsWebUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// What every bookmark address the program offers holds: printable ASCII without blanks, read
// by QUrl in strict mode as an http or https URL with a host, and offered again unchanged.
inline void CheckOfferedAddress(const std::string& address, const char* reader) {
    const char* wrong = nullptr;
    if (!std::all_of(address.begin(), address.end(), [](char c) { return c > 0x20 && c < 0x7F; })) {
        wrong = "an address offered holds other than printable ASCII";
    } else if (!IsWebUrl(QUrl(QString::fromLatin1(address), QUrl::StrictMode))) {
        wrong = "an address offered is no well-formed web address";
    } else if (WebAddress(QString::fromLatin1(address)) != address) {
        wrong = "an address offered is not offered unchanged when read again";
    }
    if (wrong) {
        std::fprintf(stderr, "%s invariant broken: %s: %s\n", reader, wrong, address.c_str());
        std::abort();
    }
}

} // namespace pagebell::fuzz
