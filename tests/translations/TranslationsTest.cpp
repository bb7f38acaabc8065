// The English translation keeps up with the program: every text the user can read is marked
// for translation, the translation file holds exactly the marked texts, and each is translated.
#include "translations/JapaneseText.h"
#include "translations/SourceTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace pagebell::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(PAGEBELL_SOURCE_DIR) / "src";
const QString kTranslationFile =
    QStringLiteral(PAGEBELL_SOURCE_DIR) + QStringLiteral("/translations/pagebell_en.ts");

struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete", or empty when finished
};

std::vector<Message> ReadTranslations(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.push_back({context, {}, {}, {}});
        } else if (xml.name() == QLatin1String("source")) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

std::string Shown(const Message& message) {
    return (message.context + QStringLiteral(" | ") + message.source).toStdString();
}

QSet<QString> Placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

// "終了(&E)" has a mnemonic; "&&" is a plain ampersand.
bool HasMnemonic(const QString& text) {
    return QString(text).remove(QStringLiteral("&&")).contains(u'&');
}

TEST(Translations, EveryTextHasAFinishedEnglishTranslation) {
    const std::vector<Message> messages = ReadTranslations(kTranslationFile);
    ASSERT_FALSE(messages.empty());
    for (const Message& message : messages) {
        SCOPED_TRACE(Shown(message));
        EXPECT_EQ(message.type.toStdString(), "") << "not finished";
        EXPECT_FALSE(message.translation.trimmed().isEmpty());
        EXPECT_FALSE(HasJapanese(message.translation)) << message.translation.toStdString();
        // The program fills in the same parts, and the menus keep their access keys.
        EXPECT_EQ(Placeholders(message.translation), Placeholders(message.source));
        EXPECT_EQ(HasMnemonic(message.translation), HasMnemonic(message.source));
        EXPECT_EQ(message.translation.startsWith(u'\n'), message.source.startsWith(u'\n'));
    }
}

// The file is what the translation tool makes of the sources: a text marked since is missing
// from it, one no longer used is left over.
TEST(Translations, TheFileHoldsExactlyTheTextsMarkedInTheSources) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString refreshed = scratch.filePath(QStringLiteral("pagebell_en.ts"));
    ASSERT_TRUE(QFile::copy(kTranslationFile, refreshed));
    QProcess lupdate;
    lupdate.start(QStringLiteral(PAGEBELL_LUPDATE),
                  {QString::fromStdString(kSources.string()), QStringLiteral("-extensions"),
                   QStringLiteral("cpp,h"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-no-obsolete"), QStringLiteral("-source-language"),
                   QStringLiteral("ja"), QStringLiteral("-target-language"), QStringLiteral("en"),
                   QStringLiteral("-ts"), refreshed});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    std::set<std::string> inFile;
    for (const Message& message : ReadTranslations(kTranslationFile)) {
        inFile.insert(Shown(message));
    }
    std::set<std::string> inSources;
    for (const Message& message : ReadTranslations(refreshed)) {
        inSources.insert(Shown(message));
    }
    EXPECT_EQ(inSources, inFile) << "run scripts/update-translations and translate what is new";
}

// Japanese in a literal is a text for the user unless its line says why not (a face's name,
// a file name other copies rely on); such texts must go through the translation.
TEST(Translations, NoJapaneseLiteralEscapesTranslation) {
    const std::set<std::string> marks = {"tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP",
                                         "QT_TRANSLATE_NOOP3"};
    std::vector<std::string> escaped;
    std::size_t marked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") {
            continue;
        }
        for (const SourceText& text : NonAsciiLiterals(path)) {
            if (marks.count(text.call) > 0) {
                ++marked;
            } else if (!text.markedUntranslated) {
                escaped.push_back(fs::relative(path, kSources).string() + ":" +
                                  std::to_string(text.line) + ": " + text.literal);
            }
        }
    }
    EXPECT_THAT(escaped, testing::IsEmpty());
    EXPECT_GT(marked, 0u);
}

// The reader itself: what counts as marked, as a comment, and as a literal.
TEST(Translations, TheSourceReaderTellsMarkedTextsFromOthers) {
    QTemporaryDir scratch;
    const fs::path file = fs::path(scratch.path().toStdString()) / "sample.cpp";
    {
        QFile out(QString::fromStdString(file.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("// 「コメント」 is no literal\n"
                  "auto a = tr(\"終了(&E)\");\n"
                  "auto b = QCoreApplication::translate(\"Top\", \"次: \" \"続き\");\n"
                  "auto c = QStringLiteral(\"はい\");\n"
                  "auto d = QFont(QStringLiteral(\"ＭＳ ゴシック\")); // untranslated: a face\n"
                  "auto e = Fill(translate(\"X\", \"%1件\"), {f(\"日\")});\n"
                  "char g = '\"'; int h = 1'000; /* \"コメント\" */ auto i = u8\"字\";\n");
    }
    std::vector<std::string> seen;
    for (const SourceText& text : NonAsciiLiterals(file)) {
        seen.push_back(std::to_string(text.line) + " " + text.call + " " + text.literal +
                       (text.markedUntranslated ? " untranslated" : ""));
    }
    EXPECT_THAT(seen, testing::ElementsAre("2 tr \"終了(&E)\"", "3 translate \"次: \"",
                                           "3 translate \"続き\"", "4 QStringLiteral \"はい\"",
                                           "5 QStringLiteral \"ＭＳ ゴシック\" untranslated",
                                           "6 translate \"%1件\"", "6 f \"日\"", "7  \"字\""));
}

} // namespace
} // namespace pagebell::test
