#include "platform/linux/BookmarkAddress.h"

#include <QUrl>

#include <algorithm>

namespace pagebell {

std::optional<std::string> WebAddress(const QString& address) {
    const QString text = address.trimmed();
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return std::nullopt;
    }
    const bool plain = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    if (plain) {
        return text.toStdString();
    }
    return url.toEncoded(QUrl::FullyEncoded).toStdString();
}

} // namespace pagebell
