#include "store/Cp932.h"

#include "store/Cp932Table.h"
#include "store/EncodingConverter.h"
#include "store/Wording.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace pagebell {
namespace {

// Characters that CP932 lacks but that glibc's converter stored by a best fit, as the pair of
// the character they look like: entries typed on Linux hold them. Every system goes on
// storing them so; read back, they are the look-alike (〜 comes back as ～).
struct KeptBestFit {
    char32_t character;
    std::uint16_t bytes;
};
constexpr KeptBestFit kKeptBestFits[] = {
    {U'¢', 0x8191},  // ￠
    {U'£', 0x8192},  // ￡
    {U'¥', 0x005C},  // '\', which Japanese fonts draw as ¥
    {U'¬', 0x81CA},  // ￢
    {U'—', 0x815C},  // ―
    {U'‖', 0x8161},  // ∥
    {U'‾', 0x007E},  // '~'
    {U'−', 0x817C},  // －
    {U'〜', 0x8160}, // ～
};

// The bytes of every character CP932 holds, by its code point: the pair or single byte that
// decodes to it, the one Windows writes where several do, and the kept best fits.
class EncodingTable {
public:
    EncodingTable() {
        bytesOf_.fill(kNoBytes);
        for (unsigned byte = 0; byte < 256; ++byte) {
            Add(cp932::kSingleByteCharacters[byte], static_cast<std::uint16_t>(byte));
        }
        for (unsigned lead = 0; lead < 256; ++lead) {
            const char16_t* const row = cp932::kPairCharacters[lead];
            for (unsigned i = 0; row != nullptr && i < cp932::kTrailBytes; ++i) {
                Add(row[i], static_cast<std::uint16_t>(lead << 8 | (cp932::kFirstTrailByte + i)));
            }
        }
        for (const cp932::PreferredPair& preferred : cp932::kPreferredPairs) {
            bytesOf_[preferred.character] = preferred.pair;
        }
        for (const KeptBestFit& fit : kKeptBestFits) {
            bytesOf_[fit.character] = fit.bytes;
        }
    }

    // False when CP932 cannot hold the character.
    bool Append(char32_t character, std::string& output) const {
        if (character >= bytesOf_.size() || bytesOf_[character] == kNoBytes) {
            return false;
        }
        const std::uint16_t bytes = bytesOf_[character];
        if (bytes > 0xFF) {
            output += static_cast<char>(bytes >> 8);
        }
        output += static_cast<char>(bytes & 0xFF);
        return true;
    }

private:
    static constexpr std::uint16_t kNoBytes = 0xFFFF; // 0xFF leads no pair

    void Add(char16_t character, std::uint16_t bytes) {
        if (character != cp932::kUndefined && bytesOf_[character] == kNoBytes) {
            bytesOf_[character] = bytes;
        }
    }

    std::array<std::uint16_t, 0x10000> bytesOf_;
};

const EncodingTable& Encoding() {
    static const EncodingTable table;
    return table;
}

char16_t DecodePair(unsigned char lead, unsigned char trail) {
    const char16_t* const row = cp932::kPairCharacters[lead];
    if (row == nullptr || trail < cp932::kFirstTrailByte || trail > cp932::kLastTrailByte) {
        return cp932::kUndefined;
    }
    return row[trail - cp932::kFirstTrailByte];
}

void AppendUtf8(char16_t character, std::string& output) {
    const unsigned c = character;
    if (c < 0x80) {
        output += static_cast<char>(c);
    } else if (c < 0x800) {
        output += static_cast<char>(0xC0 | c >> 6);
        output += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        output += static_cast<char>(0xE0 | c >> 12);
        output += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        output += static_cast<char>(0x80 | (c & 0x3F));
    }
}

struct Utf8Character {
    char32_t code = 0xFFFD;
    std::size_t length = 1; // bytes it takes
    bool wellFormed = false;
};

// The character that starts `text` (which is not empty). Bytes shaped like a character but
// overlong, a surrogate or beyond U+10FFFF are taken together; any other byte that is no
// UTF-8 is taken alone.
Utf8Character ReadUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    const std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || length > text.size()) {
        return {};
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {};
        }
        code = code << 6 | (byte(i) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool wellFormed =
        code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return {wellFormed ? code : 0xFFFD, length, wellFormed};
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string output;
    output.reserve(cp932.size());
    for (std::size_t at = 0; at < cp932.size();) {
        const auto lead = static_cast<unsigned char>(cp932[at]);
        if (!IsCp932LeadByte(lead)) {
            AppendUtf8(cp932::kSingleByteCharacters[lead], output);
            at += 1;
        } else if (at + 1 == cp932.size()) {
            AppendUtf8(cp932::kUndefined, output);
            at += 1;
        } else {
            AppendUtf8(DecodePair(lead, static_cast<unsigned char>(cp932[at + 1])), output);
            at += 2;
        }
    }
    return output;
}

bool IsUtf8Text(std::string_view bytes) {
    while (!bytes.empty()) {
        const Utf8Character character = ReadUtf8(bytes);
        if (!character.wellFormed) {
            return false;
        }
        bytes.remove_prefix(character.length);
    }
    return true;
}

std::optional<std::string> Utf7ToUtf8(std::string_view utf7) {
    // Opening a converter costs more than converting a short address, so each thread keeps one.
    thread_local EncodingConverter converter("UTF-8", "UTF-7");
    if (!converter.IsOpen()) {
        throw std::runtime_error(
            translate("Cp932", "文字コード変換を開始できません: UTF-7 -> UTF-8"));
    }
    std::string utf8;
    if (converter.Convert(utf7, utf8) != utf7.size()) {
        return std::nullopt;
    }
    return utf8;
}

Cp932Result Utf8ToCp932(std::string_view utf8) {
    const EncodingTable& encoding = Encoding();
    std::string output;
    output.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Character character = ReadUtf8(utf8);
        if (!character.wellFormed || !encoding.Append(character.code, output)) {
            Cp932Result refused;
            refused.unmappable = character.code;
            return refused;
        }
        utf8.remove_prefix(character.length);
    }
    Cp932Result result;
    result.bytes = std::move(output);
    return result;
}

Cp932Replaced Utf8ToCp932Replacing(std::string_view utf8, char replacement) {
    const EncodingTable& encoding = Encoding();
    Cp932Replaced result;
    result.bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Character character = ReadUtf8(utf8);
        if (!character.wellFormed || !encoding.Append(character.code, result.bytes)) {
            result.bytes += replacement;
            result.replaced = true;
        }
        utf8.remove_prefix(character.length);
    }
    return result;
}

} // namespace pagebell
