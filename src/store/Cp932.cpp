/*
 * Converts text between CP932, UTF-8 and UTF-7 through converters that each thread opens on first
 * use and keeps. A converter run stops at the first bytes it cannot convert and reports how far it
 * got, and each public function decides what that means: the replacing ones write a substitute,
 * step over the bad bytes and run again, while the strict ones compare the count with the input
 * size. Any of them can throw on a thread's first use, when the converter cannot be opened.
 */
#include "store/Cp932.h"

#include "store/EncodingConverter.h"

#include <stdexcept>

namespace pagebell {
namespace {

// "CP932", not "SHIFT_JIS": only the Windows table has the NEC and IBM extensions.
constexpr const char* kCp932 = "CP932";

class Converter {
public:
    Converter(const char* to, const char* from) : conversion_(to, from) {
        if (!conversion_.IsOpen()) {
            throw std::runtime_error(std::string("文字コード変換を開始できません: ") + from +
                                     " -> " + to);
        }
    }

    // Converts as much as possible; on a character it cannot convert it stops and returns
    // the number of input bytes consumed so far.
    std::size_t Run(std::string_view input, std::string& output) {
        return conversion_.Convert(input, output);
    }

private:
    EncodingConverter conversion_;
};

// Bytes past the end read as 0, so a sequence cut short cannot run off the text. Continuation
// bytes are masked but not checked: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
char32_t DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    if (lead < 0x80) {
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        return ((lead & 0x1Fu) << 6) | (byte(at + 1) & 0x3Fu);
    }
    if ((lead & 0xF0) == 0xE0) {
        return ((lead & 0x0Fu) << 12) | ((byte(at + 1) & 0x3Fu) << 6) | (byte(at + 2) & 0x3Fu);
    }
    if ((lead & 0xF8) == 0xF0) {
        return ((lead & 0x07u) << 18) | ((byte(at + 1) & 0x3Fu) << 12) |
               ((byte(at + 2) & 0x3Fu) << 6) | (byte(at + 3) & 0x3Fu);
    }
    return 0xFFFD;
}

// Opening a converter costs more than converting a short name, so each thread keeps one of
// each direction.
Converter& ToUtf8() {
    // An opening that throws leaves the variable uninitialized, so the thread's next call tries
    // again.
    thread_local Converter converter("UTF-8", kCp932);
    return converter;
}

Converter& FromUtf8() {
    thread_local Converter converter(kCp932, "UTF-8");
    return converter;
}

Converter& Utf8ToUtf32() {
    thread_local Converter converter("UTF-32LE", "UTF-8");
    return converter;
}

Converter& Utf7ToUtf8Converter() {
    thread_local Converter converter("UTF-8", "UTF-7");
    return converter;
}

// Bytes taken by the UTF-8 character at the front; 1 for a byte that starts none.
std::size_t Utf8Length(std::string_view text) {
    // Needs a non-empty text, as the first byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 1;
    if (length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A broken sequence counts as one byte, so that the good character after it is kept: in E3
        // 41 only E3 is stepped over and "A" is still converted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    Converter& converter = ToUtf8();
    std::string output;
    while (!cp932.empty()) {
        // The count may be 0 when the very first byte is bad; the removal of at least one byte
        // below is what makes the loop end.
        const std::size_t used = converter.Run(cp932, output);
        cp932.remove_prefix(used);
        if (!cp932.empty()) {
            output += "\xEF\xBF\xBD";
            const bool pair =
                IsCp932LeadByte(static_cast<unsigned char>(cp932[0])) && cp932.size() > 1;
            // A lead byte takes the byte after it along, giving one U+FFFD for the pair; a lead
            // byte at the very end goes alone.
            cp932.remove_prefix(pair ? 2 : 1);
        }
    }
    return output;
}

bool IsUtf8Text(std::string_view bytes) {
    std::string ignored;
    // UTF-32 can hold every Unicode character, so a stop here points to malformed input, not to a
    // gap in the target.
    return Utf8ToUtf32().Run(bytes, ignored) == bytes.size();
}

std::optional<std::string> Utf7ToUtf8(std::string_view utf7) {
    std::string utf8;
    if (Utf7ToUtf8Converter().Run(utf7, utf8) != utf7.size()) {
        return std::nullopt;
    }
    return utf8;
}

Cp932Result Utf8ToCp932(std::string_view utf8) {
    Converter& converter = FromUtf8();
    std::string output;
    const std::size_t used = converter.Run(utf8, output);
    Cp932Result result;
    if (used == utf8.size()) {
        // Empty input lands here too, giving an empty string rather than no value.
        result.bytes = std::move(output);
    } else {
        result.unmappable = DecodeUtf8At(utf8, used);
    }
    return result;
}

Cp932Replaced Utf8ToCp932Replacing(std::string_view utf8, char replacement) {
    Converter& converter = FromUtf8();
    Cp932Replaced result;
    while (!utf8.empty()) {
        utf8.remove_prefix(converter.Run(utf8, result.bytes));
        if (!utf8.empty()) {
            // With '?' as the replacement, "A", a four-byte emoji and "B" become "A?B": the emoji
            // is stepped over whole and leaves a single mark.
            result.bytes.push_back(replacement);
            result.replaced = true;
            utf8.remove_prefix(Utf8Length(utf8));
        }
    }
    return result;
}

} // namespace pagebell
