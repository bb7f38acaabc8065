#pragma once

#include <string>

namespace pagebell {

// The bytes of a url.dat holding `count` entries that look like a real user's: key names of
// about 10 to 20 bytes, a third of them Japanese (CP932 double-byte), addresses of about 40
// to 60 bytes and every kind of schedule. The same count always gives the same bytes.
std::string MakeSampleUrlFile(int count);

} // namespace pagebell
