/*
 * Decides whether a bookmark's address is one the program can offer and gives it in ASCII. Plain
 * ASCII text gets a cheap check of scheme and host and is returned as it stands, apart from outer
 * white space; other text goes through QUrl, which validates and encodes it.
 */
#include "platform/linux/BookmarkAddress.h"

#include <QUrl>

#include <algorithm>

namespace pagebell {
namespace {

bool IsWebScheme(QStringView scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// The host of a plain ASCII address "scheme://[user@]host[:port][/path][?query][#fragment]";
// empty when there is none.
QStringView PlainHost(QStringView address, qsizetype schemeEnd) {
    if (!address.sliced(schemeEnd).startsWith(QLatin1String("://"))) {
        return {};
    }
    QStringView authority = address.sliced(schemeEnd + 3);
    for (qsizetype i = 0; i < authority.size(); ++i) {
        if (authority[i] == u'/' || authority[i] == u'?' || authority[i] == u'#') {
            authority = authority.first(i);
            break;
        }
    }
    // Without a user part lastIndexOf gives -1, so the slice starts at 0 and keeps the whole
    // authority.
    QStringView host = authority.sliced(authority.lastIndexOf(u'@') + 1);
    if (const qsizetype port = host.indexOf(u':'); port >= 0 && !host.startsWith(u'[')) {
        host = host.first(port); // an IPv6 address in brackets holds colons of its own
    }
    return host;
}

} // namespace

std::optional<std::string> WebAddress(const QString& address) {
    const QString text = address.trimmed();
    // A space or control character inside the text also makes it not plain and sends it to QUrl.
    const bool plain = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    if (plain) { // nearly every bookmark: checked without a full parse
        const qsizetype colon = text.indexOf(u':');
        if (colon <= 0 || !IsWebScheme(QStringView(text).left(colon)) ||
            PlainHost(text, colon).isEmpty()) {
            return std::nullopt;
        }
        return text.toLatin1().toStdString();
    }
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty() || !IsWebScheme(url.scheme())) {
        return std::nullopt;
    }
    return url.toEncoded(QUrl::FullyEncoded).toStdString();
}

} // namespace pagebell
