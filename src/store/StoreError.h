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

// The file could not be opened or read at all (permissions, an I/O error), as opposed to a
// file that was read and found damaged.
class FileAccessError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace pagebell
