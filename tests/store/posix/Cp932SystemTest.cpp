// The store's CP932 table against glibc's converter, which the store used before: every byte
// pair and every character of the Basic Multilingual Plane.
#include "store/Cp932.h"
#include "store/Utf8Of.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <iconv.h>

namespace pagebell {
namespace {

using test::CodePoint;
using test::Hex;
using test::Utf8Of;

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (IsOpen()) {
            iconv_close(cd_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when any of it does not convert.
    std::optional<std::string> Convert(const std::string& input) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[16];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            return std::nullopt;
        }
        return std::string(buffer, static_cast<std::size_t>(out - buffer));
    }

private:
    iconv_t cd_;
};

TEST(Cp932AgainstGlibc, DecodesAlikeButForTheSingleBytesOnlyWindowsDefines) {
    Iconv glibc("UTF-8", "CP932");
    ASSERT_TRUE(glibc.IsOpen());
    std::vector<std::string> differing;
    for (unsigned first = 0; first < 256; ++first) {
        std::vector<std::string> sequences{std::string(1, static_cast<char>(first))};
        for (unsigned second = 0;
             IsCp932LeadByte(static_cast<unsigned char>(first)) && second < 256; ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
        for (const std::string& bytes : sequences) {
            const std::string theirs = glibc.Convert(bytes).value_or("\uFFFD");
            if (Cp932ToUtf8(bytes) != theirs) {
                differing.push_back(Hex(bytes) + " " + Cp932ToUtf8(bytes) + " " + theirs);
            }
        }
    }
    const std::vector<std::string> expected = {
        "80 \u0080 \uFFFD", "A0 \uF8F0 \uFFFD", "FD \uF8F1 \uFFFD",
        "FE \uF8F2 \uFFFD", "FF \uF8F3 \uFFFD",
    };
    EXPECT_EQ(differing, expected);
}

// The best fits the store keeps are glibc's own, so only the characters of the single bytes
// glibc leaves undefined are stored where glibc refused them.
TEST(Cp932AgainstGlibc, EncodesAlikeButForTheSingleBytesOnlyWindowsDefines) {
    Iconv glibc("CP932", "UTF-8");
    ASSERT_TRUE(glibc.IsOpen());
    std::vector<std::string> differing;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::optional<std::string> ours = Utf8ToCp932(Utf8Of(c)).bytes;
        const std::optional<std::string> theirs = glibc.Convert(Utf8Of(c));
        if (ours != theirs) {
            differing.push_back(CodePoint(c) + " " + Hex(ours.value_or("")) + " " +
                                Hex(theirs.value_or("")));
        }
    }
    const std::vector<std::string> expected = {
        "U+0080 80 ", "U+F8F0 A0 ", "U+F8F1 FD ", "U+F8F2 FE ", "U+F8F3 FF ",
    };
    EXPECT_EQ(differing, expected);
}

} // namespace
} // namespace pagebell
