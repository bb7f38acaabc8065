#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pagebell {

// The address of a bookmark as the program offers it: only well-formed http and https
// addresses with a host, such that QUrl in strict mode reads what is offered as valid. An
// address in plain ASCII that is well formed is kept byte for byte; any other (an IDN host, an
// unencoded path, a character that must be escaped) is percent-encoded, its host in punycode,
// so that it fits in CP932. An address whose host or port is malformed is refused.
std::optional<std::string> WebAddress(const QString& address);

} // namespace pagebell
