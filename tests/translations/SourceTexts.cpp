/*
 * Scans a C++ source once from start to end, recognising just enough syntax to tell string
 * literals from comments and character literals. The position and line number move together
 * through one lambda, while a stack holds the name before each parenthesis still open. A literal
 * with non-ASCII bytes is recorded with the name on top of that stack. Marks from line comments
 * are gathered by line and applied after the scan, because such a comment usually follows its
 * literal.
 */
#include "translations/SourceTexts.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace pagebell::test {
namespace {

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}

// 1'000'000: the quote stands between two digits of a number.
bool IsDigitSeparator(const std::string& text, std::size_t at) {
    // Hex digits count too, as in 0xFF'FF. Taken for an opening quote, a separator would make the
    // scan skip code up to the next quote.
    return at > 0 && at + 1 < text.size() &&
           std::isxdigit(static_cast<unsigned char>(text[at - 1])) &&
           std::isxdigit(static_cast<unsigned char>(text[at + 1]));
}

bool HasNonAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

// The identifier (with its qualification) that ends just before `end`, spaces skipped.
std::string NameBefore(const std::string& text, std::size_t end) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    std::size_t begin = end;
    while (begin > 0 && IsNameChar(text[begin - 1])) {
        --begin;
    }
    std::string name = text.substr(begin, end - begin);
    // Only the last part is kept, so "QCoreApplication::translate" gives "translate". The name is
    // empty when no identifier precedes `end`.
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) {
        name = name.substr(colons + 2);
    }
    return name;
}

} // namespace

std::vector<SourceText> NonAsciiLiterals(const std::filesystem::path& file) {
    // A file that cannot be opened reads as empty text and so gives an empty result.
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::set<int> untranslatedLines;
    std::vector<SourceText> found;
    std::vector<std::string> calls; // the open parentheses, innermost last
    int line = 1;
    std::size_t i = 0;
    // Stops at the end of the text, so a `to` beyond it, as after an unclosed quote, does no harm.
    const auto advance = [&](std::size_t to) {
        for (; i < to && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
            }
        }
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            const std::string comment = text.substr(i, end == std::string::npos ? end : end - i);
            if (comment.find("untranslated:") != std::string::npos) {
                untranslatedLines.insert(line);
            }
            advance(end == std::string::npos ? text.size() : end);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            advance(end == std::string::npos ? text.size() : end + 2);
        } else if (c == '\'' && !IsDigitSeparator(text, i)) {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '\'') {
                // A backslash takes the next character with it, so '\'' ends at its third quote.
                j += text[j] == '\\' ? 2 : 1;
            }
            advance(j + 1);
        } else if (c == '"') {
            // Taken before advancing, since a raw string may span lines.
            const int startLine = line;
            std::size_t j = i + 1;
            const bool raw = i > 0 && text[i - 1] == 'R';
            if (raw) {
                const std::size_t open = text.find('(', j);
                // For R"x(...)x" the closing sequence is )x", so quotes and backslashes inside do
                // not end it.
                const std::string close = ")" + text.substr(j, open - j) + "\"";
                j = text.find(close, open) + close.size();
            } else {
                while (j < text.size() && text[j] != '"') {
                    j += text[j] == '\\' ? 2 : 1;
                }
                ++j;
            }
            std::string literal = text.substr(i, j - i);
            if (HasNonAscii(literal)) {
                found.push_back(
                    {file, startLine, literal, calls.empty() ? "" : calls.back(), false});
            }
            advance(j);
        } else if (c == '(') {
            // Pushed even when empty, so that each closing parenthesis pops its own entry: after
            // Fill(translate(...), the top is "Fill" again.
            calls.push_back(NameBefore(text, i));
            advance(i + 1);
        } else if (c == ')') {
            if (!calls.empty()) {
                calls.pop_back();
            }
            advance(i + 1);
        } else {
            advance(i + 1);
        }
    }
    for (SourceText& literal : found) {
        // A mark counts only on the line where the literal starts.
        literal.markedUntranslated = untranslatedLines.count(literal.line) > 0;
    }
    return found;
}

} // namespace pagebell::test
