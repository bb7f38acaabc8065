/*
 * Picks Japanese or English from the desktop's language list and sets up translation and font
 * faces to match. InstallUiLanguage sets desktopFaces, which ProportionalFace and FixedFace read,
 * so a face asked for earlier would be the Japanese one even on an English desktop.
 */
#include "platform/UiLanguage.h"

#include "platform/Fonts.h"
#include "store/Wording.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>

namespace pagebell {
namespace {

// A plain function, so that its address can be handed to SetTranslator; the result is UTF-8.
std::string TranslatedForStore(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

// Set once, before the first window is made.
bool desktopFaces = false;

} // namespace

UiLanguage UiLanguageFor(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) {
        return UiLanguage::kEnglish;
    }
    const QString first = uiLanguages.front();
    // The separator is part of the test, so "ja_JP" matches but another code that merely starts
    // with the same letters, such as "jam", doesn't.
    const bool japanese = first == QLatin1String("ja") || first.startsWith(QLatin1String("ja_")) ||
                          first.startsWith(QLatin1String("ja-")) ||
                          first.startsWith(QLatin1String("ja."));
    return japanese ? UiLanguage::kJapanese : UiLanguage::kEnglish;
}

UiLanguage InstallUiLanguage() {
    const UiLanguage language = UiLanguageFor(QLocale::system().uiLanguages());
    if (language == UiLanguage::kEnglish) {
        // The application owns the translator and keeps it to the end.
        auto* english = new QTranslator(QCoreApplication::instance());
        const QString installed = QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/pagebell/translations");
        // The installed file comes first, then the one built into the program. If neither loads,
        // no translator is installed and translate() returns the Japanese source texts.
        if (english->load(QStringLiteral("pagebell_en"), installed) ||
            english->load(QStringLiteral(":/i18n/pagebell_en.qm"))) {
            QCoreApplication::installTranslator(english);
        }
        SetTranslator(&TranslatedForStore);
        desktopFaces = true;
    }
    InstallFontSubstitutes();
    return language;
}

QString ProportionalFace() {
    return desktopFaces ? QGuiApplication::font().family()
                        : QStringLiteral("ＭＳ Ｐゴシック"); // untranslated: a face
}

QString FixedFace() {
    return desktopFaces ? QGuiApplication::font().family()
                        : QStringLiteral("ＭＳ ゴシック"); // untranslated: a face
}

} // namespace pagebell
