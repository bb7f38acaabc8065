#include "platform/linux/BookmarkAddress.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace pagebell {
namespace {

bool IsWebScheme(QStringView scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool IsWebUrl(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() && IsWebScheme(url.scheme());
}

bool IsAlphanumeric(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A host name of letters, digits and inner hyphens, its labels at most 63 characters, the last
// one starting with a letter (so no IPv4 address, which QUrl rewrites), none with hyphens in its
// third and fourth places (punycode's "xn--", and what IDNA keeps for later).
bool IsPlainHostName(QStringView host) {
    if (host.isEmpty()) {
        return false;
    }
    for (QStringView label : host.tokenize(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-' ||
            (label.size() >= 4 && label.sliced(2, 2) == QLatin1String("--")) ||
            !std::all_of(label.begin(), label.end(),
                         [](QChar c) { return IsAlphanumeric(c) || c == u'-'; })) {
            return false;
        }
    }
    const qsizetype last = host.lastIndexOf(u'.') + 1;
    return host.size() > last && !host[last].isDigit();
}

// A port of one to five digits, at most 65535.
bool IsPort(QStringView port) {
    return !port.isEmpty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](QChar c) { return c.isDigit(); }) &&
           port.toInt() <= 65535;
}

// Path, query and fragment of characters a URL may hold unencoded, every '%' starting an
// escape, at most one '#'.
bool IsPlainRest(QStringView rest) {
    constexpr QStringView kAllowed = u"-._~!$&'()*+,;=:@/?";
    bool fragment = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == u'%') {
            if (i + 2 >= rest.size() || !IsHexDigit(rest[i + 1]) || !IsHexDigit(rest[i + 2])) {
                return false;
            }
            i += 2;
        } else if (c == u'#') {
            if (std::exchange(fragment, true)) {
                return false;
            }
        } else if (!IsAlphanumeric(c) && !kAllowed.contains(c)) {
            return false;
        }
    }
    return true;
}

// Nearly every bookmark looks like "https://host.example[:port]/path?query#fragment": told
// well formed without a full parse, which the favourites command would pay for each of tens of
// thousands of bookmarks. False means only that QUrl has to judge it.
bool IsPlainWebAddress(QStringView text) {
    const qsizetype schemeEnd = text.indexOf(u':');
    if (schemeEnd <= 0 || !IsWebScheme(text.first(schemeEnd)) ||
        !text.sliced(schemeEnd).startsWith(QLatin1String("://"))) {
        return false;
    }
    const QStringView afterScheme = text.sliced(schemeEnd + 3);
    qsizetype authorityEnd = 0;
    while (authorityEnd < afterScheme.size() && afterScheme[authorityEnd] != u'/' &&
           afterScheme[authorityEnd] != u'?' && afterScheme[authorityEnd] != u'#') {
        ++authorityEnd;
    }
    const QStringView authority = afterScheme.first(authorityEnd);
    const qsizetype colon = authority.indexOf(u':');
    const QStringView host = colon < 0 ? authority : authority.first(colon);
    return IsPlainHostName(host) && (colon < 0 || IsPort(authority.sliced(colon + 1))) &&
           IsPlainRest(afterScheme.sliced(authorityEnd));
}

} // namespace

std::optional<std::string> WebAddress(const QString& address) {
    const QString text = address.trimmed();
    const bool plain = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    if (plain && (IsPlainWebAddress(text) || IsWebUrl(QUrl(text, QUrl::StrictMode)))) {
        return text.toLatin1().toStdString();
    }
    // Tolerant: what must be encoded is encoded. What that gives must then hold as it stands.
    const QUrl url(text);
    if (!IsWebUrl(url)) {
        return std::nullopt;
    }
    const QByteArray encoded = url.toEncoded(QUrl::FullyEncoded);
    if (!IsWebUrl(QUrl(QString::fromLatin1(encoded), QUrl::StrictMode))) {
        return std::nullopt;
    }
    return encoded.toStdString();
}

} // namespace pagebell
