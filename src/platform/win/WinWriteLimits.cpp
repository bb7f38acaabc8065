#include "platform/WriteLimits.h"

namespace pagebell {

// Windows sets no file-size limit on a process: a write that does not fit fails on its own.
void LetOversizeWritesFail() {}

} // namespace pagebell
