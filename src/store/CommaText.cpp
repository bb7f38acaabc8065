/*
 * Converts between a list of fields and one comma-separated line, in which a field holding blanks,
 * commas or quotes stands in double quotes. Reading runs a Cursor that alternates between taking a
 * field and skipping the separator after it; writing asks NeedsQuotes for each field. Both
 * directions step over CP932 two-byte characters as a unit, so a second byte is not examined as a
 * quote, comma or blank.
 */
#include "store/CommaText.h"

#include "store/Cp932.h"

namespace pagebell {
namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

bool IsLead(char c) {
    return IsCp932LeadByte(static_cast<unsigned char>(c));
}

bool NeedsQuotes(std::string_view field) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (IsLead(c)) {
            // A lead byte at the very end moves i past the size, which simply ends the loop.
            ++i;
        } else if (IsBlank(c) || c == '"' || c == ',') {
            return true;
        }
    }
    return false;
}

class Cursor {
public:
    // Text counts only up to its first zero byte; without one, npos makes substr keep everything.
    explicit Cursor(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return text_[at_]; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) {
            ++at_;
        }
    }

    // At an opening quote: the text up to the closing one, "" read as one quote.
    std::string Quoted() {
        // A missing closing quote is no error: the field then runs to the end of the text.
        std::string field;
        ++at_;
        while (!AtEnd()) {
            const char c = text_[at_++];
            if (IsLead(c) && !AtEnd()) {
                field.push_back(c);
                field.push_back(text_[at_++]);
            } else if (c != '"') {
                field.push_back(c);
            } else if (!AtEnd() && Peek() == '"') {
                field.push_back('"');
                ++at_;
            } else {
                break;
            }
        }
        return field;
    }

    // Stops at a blank as well as a comma, so a b gives two fields. A quote inside the field is
    // kept as an ordinary character. Standing on a comma, it returns an empty field.
    std::string Plain() {
        const std::size_t start = at_;
        while (!AtEnd() && !IsBlank(Peek()) && Peek() != ',') {
            // A lead byte with nothing after it counts as one byte, which keeps at_ within the
            // text.
            at_ += IsLead(Peek()) && at_ + 1 < text_.size() ? 2 : 1;
        }
        return std::string(text_.substr(start, at_ - start));
    }

    // Takes at most one comma, so a,,b keeps its empty middle field. Blanks alone also separate.
    void SkipSeparator() {
        SkipBlanks();
        if (!AtEnd() && Peek() == ',') {
            ++at_;
            SkipBlanks();
        }
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::vector<std::string> SplitCommaText(std::string_view text) {
    std::vector<std::string> fields;
    Cursor cursor(text);
    cursor.SkipBlanks();
    // Every pass moves forward: blanks are already skipped, so Plain comes back empty only at a
    // comma, which SkipSeparator then consumes.
    while (!cursor.AtEnd()) {
        fields.push_back(cursor.Peek() == '"' ? cursor.Quoted() : cursor.Plain());
        cursor.SkipSeparator();
    }
    return fields;
}

std::string JoinCommaText(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0) {
            line.push_back(',');
        }
        const std::string& field = fields[f];
        if (!NeedsQuotes(field)) {
            line += field;
            continue;
        }
        line.push_back('"');
        // Doubles each quote so that Quoted reads it back as one: say "hi" becomes "say ""hi""".
        for (std::size_t i = 0; i < field.size(); ++i) {
            const char c = field[i];
            line.push_back(c);
            if (IsLead(c) && i + 1 < field.size()) {
                line.push_back(field[++i]);
            } else if (c == '"') {
                line.push_back('"');
            }
        }
        line.push_back('"');
    }
    return line;
}

} // namespace pagebell
