#pragma once

#include "store/CommaText.h"
#include "store/Cp932.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pagebell::fuzz {

// True when the field ends in a CP932 lead byte with no byte after it. Written in quotes, such a
// lead byte takes the closing quote as its second byte, so the field cannot come back unchanged.
inline bool EndsInLoneLeadByte(const std::string& field) {
    bool lone = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        lone = IsCp932LeadByte(static_cast<unsigned char>(field[i])) && i + 1 == field.size();
        if (IsCp932LeadByte(static_cast<unsigned char>(field[i]))) {
            ++i;
        }
    }
    return lone;
}

// Fields split from a line, joined and split again, come back the same; only an empty last
// field is lost, since it is written as nothing after the last comma.
inline void CheckCommaTextRoundTrip(std::vector<std::string> fields) {
    for (const std::string& field : fields) {
        if (EndsInLoneLeadByte(field)) {
            return;
        }
    }
    const std::string line = JoinCommaText(fields);
    if (!fields.empty() && fields.back().empty()) {
        fields.pop_back();
    }
    if (SplitCommaText(line) != fields) {
        std::fprintf(stderr, "comma text: fields joined and split again differ\n");
        std::abort();
    }
}

} // namespace pagebell::fuzz
