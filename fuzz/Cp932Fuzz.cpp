// CP932 decoding, the way every stored text is shown, and encoding back. Any bytes give UTF-8
// of a size in proportion to them, with U+FFFD for what CP932 does not define.
#include "FuzzFiles.h"

#include "store/Cp932.h"

#include <cstdio>
#include <cstdlib>

using namespace pagebell;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "CP932 invariant broken: %s\n", what);
        std::abort();
    }
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF; zero bytes are
// characters like any other.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string utf8 = Cp932ToUtf8(bytes);
    Check(IsUtf8(utf8), "decoding gave no UTF-8");
    Check(utf8.size() <= 3 * bytes.size(), "decoding grew more than three times");

    // What decoding gave can always be stored again, with replacements at most.
    const Cp932Replaced stored = Utf8ToCp932Replacing(utf8, '?');
    Check(stored.bytes.size() <= utf8.size(), "encoding grew");
    Check(IsUtf8(Cp932ToUtf8(stored.bytes)), "re-decoding gave no UTF-8");
    if (!stored.replaced) {
        Check(Utf8ToCp932(utf8).bytes == stored.bytes, "the two encoders differ");
    }

    // The same bytes taken as UTF-8 typed by the user: replaced where they are none.
    const Cp932Replaced typed = Utf8ToCp932Replacing(bytes, '?');
    Check(typed.bytes.size() <= bytes.size(), "encoding typed text grew");
    const Cp932Result strict = Utf8ToCp932(bytes);
    Check(strict.bytes.has_value() == !typed.replaced, "the two encoders disagree on a failure");
    return 0;
}
