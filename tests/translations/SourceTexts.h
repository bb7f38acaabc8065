#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pagebell::test {

// A string literal of a source file that holds characters beyond ASCII, with what encloses it.
struct SourceText {
    std::filesystem::path file;
    int line = 0;
    std::string literal;             // as written, quotes included
    std::string call;                // the name before the innermost open parenthesis, if any
    bool markedUntranslated = false; // its line carries an "untranslated:" comment
};

// Every such literal of a C++ source, read past comments, character literals and raw strings.
std::vector<SourceText> NonAsciiLiterals(const std::filesystem::path& file);

} // namespace pagebell::test
