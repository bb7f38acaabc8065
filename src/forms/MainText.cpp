/*
 * Turns text typed by the user into numbers and stored address bytes. The functions share no
 * state, and each trims its input first. The number readers accept only the digits 0 to 9 and
 * report bad input through their result: a fallback, an empty optional or false.
 */
#include "forms/MainText.h"

#include "platform/TextCodec.h"
#include "store/AsciiText.h"

#include <QList>

#include <limits>

namespace pagebell {

std::optional<int> ReadDigits(const QString& text) {
    const QString digits = text.trimmed();
    constexpr int kMostDigits = 9; // always fits in an int
    // Leading zeros count towards the length, so 0000000001 gives an empty result.
    if (digits.isEmpty() || digits.size() > kMostDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::int32_t ReadInt(const QString& text, std::int32_t fallback) {
    QString number = text.trimmed();
    bool negative = false;
    if (number.startsWith(u'+') || number.startsWith(u'-')) {
        negative = number.startsWith(u'-');
        number.remove(0, 1);
    }
    if (number.isEmpty()) {
        return fallback;
    }
    std::int64_t value = 0;
    // One above the largest 32-bit value, so the digits of -2147483648 pass before the sign is
    // applied; without a minus, 2147483648 gets the fallback after the loop.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (const QChar c : number) {
        if (c < u'0' || c > u'9') {
            return fallback;
        }
        value = value * 10 + (c.unicode() - u'0');
        // Checking after each digit keeps the 64-bit value from overflowing on long input.
        if (value > kLimit) {
            return fallback;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return fallback;
    }
    return static_cast<std::int32_t>(value);
}

bool ExceedsLimit(const QString& text, std::int64_t limit) {
    QString number = text.trimmed();
    if (number.startsWith(u'+')) {
        number.remove(0, 1);
    }
    if (number.isEmpty()) {
        return false;
    }
    std::int64_t value = 0;
    bool beyond = false;
    for (const QChar c : number) {
        // Digits past the limit are still checked, so 999x is false; a minus sign also ends here.
        if (c < u'0' || c > u'9') {
            return false;
        }
        // Dividing the limit avoids overflow: for 101 against 100, the last digit finds 10 > (100
        // - 1) / 10 = 9.
        const int digit = c.unicode() - u'0';
        // Once past the limit the value is not needed any more, only the rest of the digits.
        if (!beyond && value > (limit - digit) / 10) {
            beyond = true;
        }
        if (!beyond) {
            value = value * 10 + digit;
        }
    }
    // For 5 against 3, (3 - 5) / 10 truncates to 0, so only this comparison catches it.
    return beyond || value > limit;
}

std::string UrlToCp932(const QString& typed) {
    const QString url = typed.trimmed();
    if (const Cp932Text whole = ToCp932(url); whole.bytes) {
        return *whole.bytes;
    }
    std::string bytes;
    // Whole code points keep surrogate pairs together.
    for (const uint point : url.toUcs4()) {
        const auto c = static_cast<char32_t>(point);
        const QString character = QString::fromUcs4(&c, 1);
        if (const Cp932Text one = ToCp932(character); one.bytes) {
            bytes += *one.bytes;
            continue;
        }
        bytes += PercentEncoded(character.toStdString(), KeepNoByte);
    }
    return bytes;
}

} // namespace pagebell
