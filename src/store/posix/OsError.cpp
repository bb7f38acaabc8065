/*
 * Sorts errno values into the kinds callers tell apart, words them, and makes two errors of the
 * store's own.
 */
#include "store/OsError.h"

#include <cerrno>
#include <cstring>

namespace pagebell {

OsErrorKind KindOf(OsError error) {
    switch (error.code) {
    case ENOSPC:
        return OsErrorKind::kNoSpace;
    case EDQUOT:
        return OsErrorKind::kQuotaReached;
    case EFBIG:
        return OsErrorKind::kTooLarge;
    case EACCES:
    case EPERM:
        return OsErrorKind::kDenied;
    case EROFS:
        return OsErrorKind::kReadOnly;
    case ENOENT:
        return OsErrorKind::kMissing;
    case ENOTDIR:
        return OsErrorKind::kNotFolder;
    // POSIX gives ELOOP for links that go round as well as for a link met when following is
    // forbidden.
    case ELOOP:
        return OsErrorKind::kLink;
    default:
        return OsErrorKind::kOther;
    }
}

std::string SystemWording(OsError error) {
    return std::strerror(error.code);
}

// KindOf has no case for EINVAL, so this error is kOther, while TooLargeFileError comes out as
// kTooLarge.
OsError WrongKindOfFileError() {
    return {EINVAL};
}

OsError TooLargeFileError() {
    return {EFBIG};
}

} // namespace pagebell
