#pragma once

#include <string>

namespace pagebell {

// A call to the operating system that failed, in the system's own numbering; 0 when none did.
struct OsError {
    int code = 0;
    explicit operator bool() const { return code != 0; }
};

// The failures the program tells apart; the system may have several codes for one.
enum class OsErrorKind {
    kOther,
    kNoSpace,      // the disk is full
    kQuotaReached, // the user's share of the disk is used up
    kTooLarge,     // larger than the file system allows a file to be
    kDenied,       // not allowed for this user
    kReadOnly,     // a file system mounted read-only
    kMissing,      // no such file or folder
    kNotFolder,    // a folder was asked for and something else is there
    kLink,         // a symbolic link where none may be followed (or a loop of them)
};

OsErrorKind KindOf(OsError error);

// The error as the system words it, in the user's language where the system has one.
std::string SystemWording(OsError error);

// The system's error for a file of the wrong kind for what was asked, such as a pipe or a
// device where a regular file is read.
OsError WrongKindOfFileError();

// The system's error for a file larger than the program reads.
OsError TooLargeFileError();

} // namespace pagebell
