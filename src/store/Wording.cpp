/*
 * Passes the store's texts through a replaceable translator function and puts values into their
 * numbered places.
 */
#include "store/Wording.h"

#include <atomic>
#include <cstddef>

namespace pagebell {
namespace {

std::atomic<Translator> current{nullptr};

} // namespace

void SetTranslator(Translator translator) {
    current.store(translator);
}

std::string translate(const char* context, const char* text) {
    // Loaded once, so the null test and the call see the same pointer even if SetTranslator runs
    // in between.
    const Translator translator = current.load();
    return translator ? translator(context, text) : std::string(text);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> parts) {
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // One digit is read, so "%10" is %1 followed by "0". A marker without a part stays: "%1
        // %3" with the single part "a" gives "a %3".
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < parts.size()) {
                filled += *(parts.begin() + index);
                ++i;
                continue;
            }
        }
        filled += c;
    }
    return filled;
}

} // namespace pagebell
