#include "store/OsError.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace pagebell {
namespace {

// The kinds the program words itself or acts on, from the codes GetLastError gives.
TEST(OsError, KindsOfTheSystemsCodes) {
    struct Case {
        DWORD code;
        OsErrorKind kind;
    };
    const Case cases[] = {
        {ERROR_DISK_FULL, OsErrorKind::kNoSpace},
        {ERROR_HANDLE_DISK_FULL, OsErrorKind::kNoSpace},
        {1295, OsErrorKind::kQuotaReached}, // ERROR_DISK_QUOTA_EXCEEDED
        {ERROR_FILE_TOO_LARGE, OsErrorKind::kTooLarge},
        {ERROR_ACCESS_DENIED, OsErrorKind::kDenied},
        {ERROR_WRITE_PROTECT, OsErrorKind::kReadOnly},
        {ERROR_FILE_NOT_FOUND, OsErrorKind::kMissing},
        {ERROR_PATH_NOT_FOUND, OsErrorKind::kMissing},
        {ERROR_DIRECTORY, OsErrorKind::kNotFolder},
        {ERROR_CANT_ACCESS_FILE, OsErrorKind::kLink},
        {ERROR_CANT_RESOLVE_FILENAME, OsErrorKind::kLink},
        {ERROR_SHARING_VIOLATION, OsErrorKind::kOther},
        {ERROR_INVALID_PARAMETER, OsErrorKind::kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const OsError error{static_cast<int>(c.code)};
        EXPECT_EQ(KindOf(error), c.kind);
    }
    EXPECT_FALSE(OsError{});
    EXPECT_TRUE(WrongKindOfFileError());
    EXPECT_EQ(KindOf(WrongKindOfFileError()), OsErrorKind::kOther);
}

// The system's sentence goes inside the program's own, so it ends without a line break or a
// full stop; a code the system has no words for still says which it was.
TEST(OsError, SystemWordingIsOneSentenceOfText) {
    const std::string missing = SystemWording(OsError{ERROR_FILE_NOT_FOUND});
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.find_first_of("\r\n"), std::string::npos) << missing;
    EXPECT_NE(missing.back(), '.');
    EXPECT_NE(SystemWording(OsError{ERROR_FILE_NOT_FOUND}),
              SystemWording(OsError{ERROR_ACCESS_DENIED}));
    EXPECT_NE(SystemWording(OsError{0x3FFFFFF0}).find("1073741808"), std::string::npos);
}

} // namespace
} // namespace pagebell
