#pragma once

namespace pagebell {

// Left in the data folder by a start that copied there the entries of a portable copy whose
// own folder cannot be written; it names that folder, in UTF-8, so the user can be told
// where the entries went and why.
inline constexpr const char* kCopiedFromFileName = ".copied-from-program-folder";

} // namespace pagebell
