#pragma once

namespace pagebell {

// A write beyond the file-size limit the session set for the program fails like a full disk,
// with an error the program reports, instead of ending the program with a signal.
void LetOversizeWritesFail();

} // namespace pagebell
