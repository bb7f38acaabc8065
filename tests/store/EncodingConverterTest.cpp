/*
 * Checks that a converter appends what it could convert to the caller's string and returns how
 * many input bytes that took, stopping before the first character it cannot read or write. Each
 * row gets its own converter and may make an earlier call, whose state must not leak into the
 * checked one.
 */
#include "store/EncodingConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace pagebell {
namespace {

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(EncodingConverter, ConvertsUpToTheFirstBytesItCannot) {
    struct Case {
        const char* name;
        const char* to;
        const char* from;
        std::string earlier; // converted first, by the same converter
        std::string input;
        std::string output;
        std::size_t converted;
    };
    // The count is in input bytes, not output: 3000 characters of three UTF-8 bytes make 9000,
    // though CP932 needs only 6000 for them.
    const Case cases[] = {
        {"nothing", "CP932", "UTF-8", "", "", "", 0},
        {"more than one piece of output", "CP932", "UTF-8", "", Repeated("表", 3000),
         Repeated("\x95\x5c", 3000), 9000},
        {"a character CP932 lacks", "CP932", "UTF-8", "", "ab😀c", "ab", 2},
        {"a byte that is no UTF-8", "CP932", "UTF-8", "", "a\xFF!", "a", 1},
        {"a character cut short", "CP932", "UTF-8", "", "a\xE3\x81", "a", 1},
        {"a pair CP932 leaves undefined", "UTF-8", "CP932", "", "a\x85\x40z", "a", 1},
        {"UTF-7", "UTF-8", "UTF-7", "", "+ZeVnLIqe-", "日本語", 10},
        // A call that ended inside a UTF-7 shift leaves nothing for the next one.
        {"each call afresh", "UTF-8", "UTF-7", "+AGE", "AGE-x", "AGE-x", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncodingConverter converter(c.to, c.from);
        ASSERT_TRUE(converter.IsOpen());
        std::string ignored;
        converter.Convert(c.earlier, ignored);
        // Text already in the output shows that Convert adds to it and does not replace it.
        std::string output = "kept:";
        EXPECT_EQ(converter.Convert(c.input, output), c.converted);
        EXPECT_EQ(output, "kept:" + c.output);
    }
}

TEST(EncodingConverter, AnEncodingTheSystemLacksOpensNothing) {
    // An unknown name on either side is reported through IsOpen.
    EXPECT_FALSE(EncodingConverter("NO-SUCH-ENCODING", "UTF-8").IsOpen());
    EXPECT_FALSE(EncodingConverter("UTF-8", "NO-SUCH-ENCODING").IsOpen());
}

} // namespace
} // namespace pagebell
