#include "store/EncodingConverter.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <windows.h>

namespace pagebell {
namespace {

// Windows converts through UTF-16 by code page. UTF-32LE has no code page the conversion
// calls take; it is converted by hand.
constexpr UINT kUtf32Le = 12000;

UINT CodePageOf(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "UTF-8") {
        return CP_UTF8;
    }
    if (upper == "UTF-7") {
        return CP_UTF7;
    }
    if (upper == "UTF-32LE") {
        return kUtf32Le;
    }
    if (upper == "CP932" || upper == "WINDOWS-31J" || upper == "SHIFT_JIS") {
        return IsValidCodePage(932) ? 932 : 0;
    }
    return 0;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Bytes of the character that starts `bytes`, by its first byte; the conversion call says
// whether they make one. UTF-7 shifts in and out of base64, so its text is taken whole.
std::size_t CharacterLength(UINT codePage, std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    switch (codePage) {
    case CP_UTF7:
        return bytes.size();
    case kUtf32Le:
        return 4;
    case CP_UTF8:
        return lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    default:
        return IsDBCSLeadByteEx(codePage, lead) ? 2 : 1;
    }
}

// `bytes` as UTF-16 when every one of them is part of a character.
bool DecodeWhole(UINT codePage, std::string_view bytes, std::wstring& wide) {
    wide.clear();
    if (bytes.empty()) {
        return true;
    }
    if (codePage == kUtf32Le) {
        if (bytes.size() % 4 != 0) {
            return false;
        }
        for (std::size_t at = 0; at < bytes.size(); at += 4) {
            const auto byte = [&](std::size_t i) {
                return static_cast<char32_t>(static_cast<unsigned char>(bytes[at + i]));
            };
            const char32_t c = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
            if (c > 0x10FFFF || IsSurrogate(c)) {
                return false;
            }
            if (c >= 0x10000) {
                wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
                wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                wide += static_cast<wchar_t>(c);
            }
        }
        return true;
    }
    // UTF-7 takes no flags; a byte above 127 is never part of it.
    if (codePage == CP_UTF7 &&
        std::any_of(bytes.begin(), bytes.end(), [](char b) { return b & 0x80; })) {
        return false;
    }
    const DWORD flags = codePage == CP_UTF7 ? 0 : MB_ERR_INVALID_CHARS;
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length) == length;
}

// Appends `wide` in the target encoding when every character of it has one there.
bool EncodeWhole(UINT codePage, std::wstring_view wide, std::string& output) {
    if (wide.empty()) {
        return true;
    }
    if (codePage == kUtf32Le) {
        std::string bytes;
        for (std::size_t at = 0; at < wide.size(); ++at) {
            char32_t c = wide[at];
            if (c >= 0xD800 && c <= 0xDBFF && at + 1 < wide.size() && wide[at + 1] >= 0xDC00 &&
                wide[at + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (wide[++at] - 0xDC00);
            } else if (IsSurrogate(c)) {
                return false;
            }
            for (int shift = 0; shift < 32; shift += 8) {
                bytes += static_cast<char>((c >> shift) & 0xFF);
            }
        }
        output += bytes;
        return true;
    }
    // UTF-8 and UTF-7 hold every character; elsewhere a best fit or the default character
    // would stand in for one the code page lacks.
    const bool unicode = codePage == CP_UTF8 || codePage == CP_UTF7;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS
                        : unicode           ? 0
                                            : WC_NO_BEST_FIT_CHARS;
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    BOOL* const usedDefaultOut = unicode ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                           usedDefaultOut);
    if (length <= 0 || usedDefault) {
        return false;
    }
    const std::size_t start = output.size();
    output.resize(start + static_cast<std::size_t>(length));
    if (WideCharToMultiByte(codePage, flags, wide.data(), size, output.data() + start, length,
                            nullptr, usedDefaultOut) != length ||
        usedDefault) {
        output.resize(start);
        return false;
    }
    return true;
}

} // namespace

struct EncodingConverter::Handle {
    UINT to = 0;
    UINT from = 0;
};

EncodingConverter::EncodingConverter(const char* to, const char* from) {
    const UINT target = CodePageOf(to);
    const UINT source = CodePageOf(from);
    if (target != 0 && source != 0) {
        handle_ = std::make_unique<Handle>(Handle{target, source});
    }
}

EncodingConverter::~EncodingConverter() = default;

std::size_t EncodingConverter::Convert(std::string_view input, std::string& output) {
    std::wstring wide;
    if (DecodeWhole(handle_->from, input, wide) && EncodeWhole(handle_->to, wide, output)) {
        return input.size();
    }
    // Something stops the conversion: one character at a time up to it.
    std::size_t converted = 0;
    while (converted < input.size()) {
        const std::string_view rest = input.substr(converted);
        const std::size_t length = CharacterLength(handle_->from, rest);
        if (length > rest.size() || !DecodeWhole(handle_->from, rest.substr(0, length), wide) ||
            !EncodeWhole(handle_->to, wide, output)) {
            break;
        }
        converted += length;
    }
    return converted;
}

} // namespace pagebell
