#include "store/KeyName.h"

#include "store/Cp932.h"

namespace pagebell {
namespace {

// One CP932 character as a number: the byte, or lead * 256 + trail for two-byte characters.
// Upper-case letters are folded to their lower-case code.
unsigned FoldedCharAt(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (!IsCp932LeadByte(lead) || at >= text.size()) {
        return (lead >= 'A' && lead <= 'Z') ? lead + 0x20u : lead;
    }
    const unsigned code = lead * 256u + static_cast<unsigned char>(text[at++]);
    if (code >= 0x8260 && code <= 0x8279) { // full-width A-Z -> a-z (0x8281..)
        return code + 0x21;
    }
    if (code >= 0x839F && code <= 0x83B6) { // Greek capitals -> small (0x83BF..)
        return code + 0x20;
    }
    if (code >= 0x8440 && code <= 0x8460) { // Cyrillic capitals -> small (0x8470.., no 0x847F)
        const unsigned index = code - 0x8440;
        return index < 15 ? 0x8470 + index : 0x8480 + (index - 15);
    }
    return code;
}

} // namespace

bool KeyNamesEqual(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldedCharAt(a, i) != FoldedCharAt(b, j)) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

} // namespace pagebell
