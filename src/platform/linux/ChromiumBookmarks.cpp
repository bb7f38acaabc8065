#include "platform/linux/ChromiumBookmarks.h"

#include "platform/linux/BookmarkAddress.h"

#include "platform/linux/ProfileFile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pagebell {
namespace {

// Far above any real bookmarks file (10,000 bookmarks take about 3 MB).
constexpr std::uintmax_t kReadLimit = std::uintmax_t{64} << 20;

constexpr const char* kRoots[] = {"bookmark_bar", "other", "synced"};

void Walk(const QJsonObject& root, std::vector<Bookmark>& out) {
    // An explicit stack, so that folder depth costs heap and not call stack.
    std::vector<QJsonObject> pending{root};
    while (!pending.empty()) {
        const QJsonObject node = std::move(pending.back());
        pending.pop_back();
        const QString type = node.value(QLatin1String("type")).toString();
        if (type == QLatin1String("url")) {
            if (auto url = WebAddress(node.value(QLatin1String("url")).toString())) {
                out.push_back({node.value(QLatin1String("name")).toString().toStdString(),
                               std::move(*url),
                               {}});
            }
            continue;
        }
        const QJsonArray children = node.value(QLatin1String("children")).toArray();
        // Pushed last to first because the stack pops from the back: children A, B go on as B, A,
        // so A's whole subtree is done before B.
        for (auto child = children.end(); child != children.begin();) {
            --child;
            if (child->isObject()) {
                pending.push_back(child->toObject());
            }
        }
    }
}

} // namespace

std::string ReadChromiumBookmarks(const std::filesystem::path& file, std::vector<Bookmark>& out) {
    std::string why;
    const std::string text = ReadProfileFile(file, kReadLimit, why);
    if (!why.empty()) {
        return why;
    }
    const QByteArray bytes =
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return QCoreApplication::translate("ChromiumBookmarks", "JSONの誤り (%1バイト目): %2")
            .arg(QString::number(error.offset), error.errorString())
            .toStdString();
    }
    const QJsonObject roots = document.object().value(QLatin1String("roots")).toObject();
    if (roots.isEmpty()) {
        return QCoreApplication::translate("ChromiumBookmarks",
                                           "ブックマークの一覧 (roots) がありません")
            .toStdString();
    }
    for (const char* name : kRoots) {
        Walk(roots.value(QLatin1String(name)).toObject(), out);
    }
    return {};
}

} // namespace pagebell
