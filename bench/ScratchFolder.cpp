/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents when the object is destroyed.
 */
#include "ScratchFolder.h"

#include <cerrno>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace pagebell {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pagebell-bench-XXXXXX");
    // mkdtemp writes the final name over the X's, so `pattern` is the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Takes up removal errors, since an exception leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace pagebell
