// Writes src/store/Cp932Table.cpp to standard output: code page 932 as Windows itself converts
// it, asked byte by byte of MultiByteToWideChar and character by character of
// WideCharToMultiByte. A Windows program; scripts/generate-cp932-table builds it and runs it
// under Wine, which converts by Microsoft's published table.
//
// It stops with a message on standard error, writing nothing, when the system's answers do
// not fit the table's layout (src/store/Cp932Table.h).
#include "store/Cp932.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT kCodePage = 932;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFC;
constexpr char16_t kUndefined = 0xFFFD;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "Cp932TableGenerator: %s\n", why.c_str());
    std::exit(1);
}

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// What the bytes decode to when they are one character. Decoding without
// MB_ERR_INVALID_CHARS, as the store does: with it Windows refuses the single bytes it maps
// into the private use area (0xA0, 0xFD..0xFF) although it decodes them. Bytes it does not
// define become its default character, the katakana middle dot, which only 0x8145 stands for.
std::optional<char16_t> Decode(const std::string& bytes) {
    wchar_t wide[4];
    const int length =
        MultiByteToWideChar(kCodePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 4);
    if (length != 1 || (wide[0] == 0x30FB && bytes != "\x81\x45")) {
        return std::nullopt;
    }
    return static_cast<char16_t>(wide[0]);
}

// The bytes Windows writes for the character when it writes it as itself, not a best fit.
std::optional<unsigned> Encode(char16_t character) {
    const wchar_t wide[1] = {static_cast<wchar_t>(character)};
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, 1, bytes, 4,
                                           nullptr, &usedDefault);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    const auto byte = [&](int i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
    };
    return length == 1 ? byte(0) : byte(0) << 8 | byte(1);
}

bool IsLeadByte(unsigned byte) {
    return IsDBCSLeadByteEx(kCodePage, static_cast<BYTE>(byte)) != FALSE;
}

struct Table {
    std::array<char16_t, 256> singles{};
    std::map<unsigned, std::array<char16_t, kLastTrail - kFirstTrail + 1>> rows; // by lead
    std::map<char16_t, std::vector<unsigned>> pairsOf;                           // by character
};

Table Measure() {
    Table table;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (IsLeadByte(byte) != pagebell::IsCp932LeadByte(static_cast<unsigned char>(byte))) {
            Fail("the lead bytes are not those of IsCp932LeadByte");
        }
        const std::optional<char16_t> single = Decode(std::string(1, static_cast<char>(byte)));
        table.singles[byte] = IsLeadByte(byte) ? kUndefined : single.value_or(kUndefined);
        if (!IsLeadByte(byte)) {
            if (single) {
                table.pairsOf[*single].push_back(byte);
            }
            continue;
        }
        auto& row = table.rows[byte];
        row.fill(kUndefined);
        bool any = false;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string pair{static_cast<char>(byte), static_cast<char>(trail)};
            const std::optional<char16_t> character = Decode(pair);
            if (!character) {
                continue;
            }
            if (trail < kFirstTrail || trail > kLastTrail) {
                Fail("the pair " + Hex(byte << 8 | trail, 4) + " has a trail byte out of range");
            }
            row[trail - kFirstTrail] = *character;
            table.pairsOf[*character].push_back(byte << 8 | trail);
            any = true;
        }
        if (!any) {
            table.rows.erase(byte);
        }
    }
    return table;
}

// Which bytes Windows writes for each character: always bytes that decode to it, and for
// every character that some bytes decode to.
std::map<char16_t, unsigned> Choices(const Table& table) {
    std::map<char16_t, unsigned> choices;
    for (unsigned code = 0; code < 0x10000; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const auto character = static_cast<char16_t>(code);
        const std::optional<unsigned> bytes = Encode(character);
        const auto decoded = table.pairsOf.find(character);
        if (!bytes) {
            if (decoded != table.pairsOf.end()) {
                Fail("U+" + Hex(code, 4).substr(2) + " is decoded but not encoded");
            }
            continue;
        }
        if (decoded == table.pairsOf.end() ||
            std::find(decoded->second.begin(), decoded->second.end(), *bytes) ==
                decoded->second.end()) {
            Fail("U+" + Hex(code, 4).substr(2) + " is encoded as bytes that do not decode to it");
        }
        choices[character] = *bytes;
    }
    return choices;
}

std::string RowName(unsigned lead) {
    return "kLead" + Hex(lead, 2).substr(2);
}

void PrintCharacters(const char16_t* characters, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::printf("%s%s", i % 12 == 0 ? "\n    " : " ", (Hex(characters[i], 4) + ",").c_str());
    }
    std::printf("\n");
}

void Print(const Table& table, const std::map<char16_t, unsigned>& choices) {
    std::printf(
        "// Generated by tools/Cp932TableGenerator.cpp from Windows' own conversions of code page\n"
        "// 932; regenerate with scripts/generate-cp932-table rather than editing it.\n"
        "#include \"store/Cp932Table.h\"\n\n"
        "namespace pagebell::cp932 {\n"
        "namespace {\n");
    for (const auto& [lead, row] : table.rows) {
        std::printf("\nconstexpr char16_t %s[kTrailBytes] = {", RowName(lead).c_str());
        PrintCharacters(row.data(), row.size());
        std::printf("};\n");
    }
    std::printf("\nconstexpr PreferredPair kPreferredPairList[] = {\n");
    for (const auto& [character, pairs] : table.pairsOf) {
        if (pairs.size() > 1) {
            std::printf("    {%s, %s},\n", Hex(character, 4).c_str(),
                        Hex(choices.at(character), 4).c_str());
        }
    }
    std::printf("};\n\n} // namespace\n\nconst char16_t kSingleByteCharacters[256] = {");
    PrintCharacters(table.singles.data(), table.singles.size());
    std::printf("};\n\nconst char16_t* const kPairCharacters[256] = {");
    for (unsigned lead = 0; lead < 256; ++lead) {
        const std::string name = table.rows.count(lead) != 0 ? RowName(lead) : "nullptr";
        std::printf("%s%s,", lead % 8 == 0 ? "\n    " : " ", name.c_str());
    }
    std::printf(
        "\n};\n\nconst std::span<const PreferredPair> kPreferredPairs(kPreferredPairList);\n\n"
        "} // namespace pagebell::cp932\n");
}

} // namespace

int main() {
    if (!IsValidCodePage(kCodePage)) {
        Fail("the system has no code page 932");
    }
    const Table table = Measure();
    const std::map<char16_t, unsigned> choices = Choices(table);
    _setmode(_fileno(stdout), _O_BINARY);
    Print(table, choices);
    return 0;
}
