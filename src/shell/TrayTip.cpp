#include "shell/TrayTip.h"

#include "forms/AppContext.h"
#include "forms/EntryState.h"
#include "platform/TextCodec.h"
#include "platform/TrayIcon.h"
#include "store/Url.h"

#include <QCoreApplication>

#include <algorithm>

namespace pagebell {
namespace {

// The armed entry with the earliest next time; the first of those in the list's order. An
// entry held for its page in the URL list is counted with the waiting pages, not as next.
const TUrl* NextEntry(const TUrlList& urls, double now) {
    const TUrl* next = nullptr;
    for (int i = 0; i < urls.Count(); ++i) {
        const TUrl* url = urls.UrlAt(i);
        if (StateOf(*url, now) == EntryState::Armed && !url->IsHeld() &&
            (!next || url->GetNextTime() < next->GetNextTime())) {
            next = url;
        }
    }
    return next;
}

// The key name in at most `room` characters, the ellipsis included. CP932 has no character
// outside the Basic Multilingual Plane, so no cut falls within a surrogate pair.
QString Shortened(const QString& key, qsizetype room) {
    if (key.size() <= room) {
        return key;
    }
    return key.left(std::max<qsizetype>(room - 1, 0)) + QStringLiteral("…"); // untranslated: a mark
}

} // namespace

QString TrayTipText(const TUrlList& urls, int waiting, double now) {
    const QString title = QString::fromUtf8(kApplicationTitle);
    const QString waitingLine =
        waiting > 0 ? QCoreApplication::translate("TrayTip", "\n待ち: %1件").arg(waiting)
                    : QString();
    const TUrl* next = NextEntry(urls, now);
    if (!next) {
        return title + waitingLine;
    }
    const QString head = title + QCoreApplication::translate("TrayTip", "\n次: ");
    const QString time = QStringLiteral(" ") + ShortDateTime(next->GetNextTime(), now);
    const qsizetype room = TrayIcon::kTipLimit - head.size() - time.size() - waitingLine.size();
    return head + Shortened(FromCp932(next->KeyName), room) + time + waitingLine;
}

} // namespace pagebell
