#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pagebell {

// The address of a bookmark as the program offers it: only http and https addresses with a
// host. An address in plain ASCII is kept byte for byte; one with other characters (an IDN
// host, an unencoded path) is percent-encoded, its host in punycode, so that it fits in CP932.
std::optional<std::string> WebAddress(const QString& address);

} // namespace pagebell
