#include "store/InternetShortcut.h"

#include "store/AsciiText.h"
#include "store/Cp932.h"

#include <algorithm>
#include <optional>

namespace pagebell {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls `line` for each line until it returns false.
template <typename Visit> void ForEachLine(std::string_view text, Visit line) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (!line(text.substr(0, end)) || end == std::string_view::npos) {
            return;
        }
        text.remove_prefix(end + 1);
    }
}

// The value of "URL" in the first section of this name, if any.
std::optional<std::string_view> FindUrl(std::string_view fileText, std::string_view section) {
    bool inSection = false;
    std::optional<std::string_view> value;
    ForEachLine(fileText, [&](std::string_view line) {
        const std::string_view trimmed = Trimmed(line, kSpaceAndTab);
        if (trimmed.starts_with('[')) {
            const std::size_t close = trimmed.find(']');
            inSection =
                close != std::string_view::npos &&
                SameIgnoringAsciiCase(Trimmed(trimmed.substr(1, close - 1), kSpaceAndTab), section);
            return true;
        }
        const std::size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos &&
            SameIgnoringAsciiCase(Trimmed(line.substr(0, equals), kSpaceAndTab), "URL")) {
            // A zero byte ends the value, as it ends a C string: left in, it would end the
            // install-file text that the address is written into, and every line after it.
            const std::string_view rest = line.substr(equals + 1);
            value = Trimmed(rest.substr(0, rest.find('\0')), kSpaceAndTab);
        }
        return !value;
    });
    return value;
}

// Files saved by Linux tools are UTF-8 without a byte-order mark. Bytes that are well-formed
// UTF-8 with characters beyond ASCII are taken as UTF-8 even when CP932 could read them too:
// most Japanese text in UTF-8 also passes as CP932 (東京 as 譚ｱ莠ｬ), while CP932 text that is
// well-formed UTF-8 beyond ASCII is rare (it takes pairs of half-width katakana and nothing
// else).
bool ReadsAsUtf8(std::string_view fileText) {
    const bool beyondAscii = std::any_of(fileText.begin(), fileText.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    });
    return beyondAscii && IsUtf8Text(fileText);
}

} // namespace

std::string ReadInternetShortcutUrl(std::string_view fileText) {
    const bool byteOrderMark = fileText.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (byteOrderMark) {
        fileText.remove_prefix(kByteOrderMark.size());
    }
    // Windows keeps the whole address there when its ANSI code page cannot hold it.
    if (const auto wide = FindUrl(fileText, "InternetShortcut.W")) {
        if (const std::optional<std::string> utf8 = Utf7ToUtf8(*wide); utf8 && !utf8->empty()) {
            return PercentEncoded(*utf8, KeepAscii);
        }
    }
    const std::string_view value = FindUrl(fileText, "InternetShortcut").value_or("");
    return byteOrderMark || ReadsAsUtf8(fileText) ? PercentEncoded(value, KeepAscii)
                                                  : std::string(value);
}

} // namespace pagebell
