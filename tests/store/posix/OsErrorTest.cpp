/*
 * Checks how errno values are sorted into error kinds and that their wording matches strerror,
 * then that an empty error tests false.
 */
#include "store/OsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace pagebell {
namespace {

// The kinds the program words itself or acts on, from the codes the system gives.
TEST(OsError, KindsOfTheSystemsCodes) {
    struct Case {
        int code;
        OsErrorKind kind;
    };
    // Several codes may share a kind, as EACCES and EPERM do; codes without a kind of their own
    // give kOther.
    const Case cases[] = {
        {ENOSPC, OsErrorKind::kNoSpace}, {EDQUOT, OsErrorKind::kQuotaReached},
        {EFBIG, OsErrorKind::kTooLarge}, {EACCES, OsErrorKind::kDenied},
        {EPERM, OsErrorKind::kDenied},   {EROFS, OsErrorKind::kReadOnly},
        {ENOENT, OsErrorKind::kMissing}, {ENOTDIR, OsErrorKind::kNotFolder},
        {ELOOP, OsErrorKind::kLink},     {EIO, OsErrorKind::kOther},
        {EINVAL, OsErrorKind::kOther},   {EAGAIN, OsErrorKind::kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.code));
        EXPECT_EQ(KindOf(OsError{c.code}), c.kind);
        EXPECT_EQ(SystemWording(OsError{c.code}), std::strerror(c.code));
    }
    EXPECT_FALSE(OsError{});
    // This error counts as set although its kind is only kOther, so the kind alone cannot tell
    // failure from success.
    EXPECT_EQ(KindOf(WrongKindOfFileError()), OsErrorKind::kOther);
    EXPECT_TRUE(WrongKindOfFileError());
}

} // namespace
} // namespace pagebell
