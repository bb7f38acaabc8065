#include "store/CommaText.h"

namespace pagebell {
namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

class Cursor {
public:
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
        std::string field;
        ++at_;
        while (!AtEnd()) {
            const char c = text_[at_++];
            if (c != '"') {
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

    std::string Plain() {
        const std::size_t start = at_;
        while (!AtEnd() && !IsBlank(Peek()) && Peek() != ',') {
            ++at_;
        }
        return std::string(text_.substr(start, at_ - start));
    }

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
    while (!cursor.AtEnd()) {
        fields.push_back(cursor.Peek() == '"' ? cursor.Quoted() : cursor.Plain());
        cursor.SkipSeparator();
    }
    return fields;
}

} // namespace pagebell
