#pragma once

#include <stdexcept>
#include <string>

namespace pagebell {

// A failure to read or write one of the program's files; the text names the file and says
// what went wrong, ready to show to the user.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pagebell
