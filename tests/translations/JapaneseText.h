#pragma once

#include <QString>

namespace pagebell::test {

// Kana, kanji, and the full- and half-width forms (ＭＳ, ｽﾀｰﾄｱｯﾌﾟ): what an English text
// never holds, unless it quotes the user's own data.
inline bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

} // namespace pagebell::test
