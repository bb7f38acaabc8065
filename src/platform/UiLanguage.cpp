#include "platform/UiLanguage.h"

#include "platform/Fonts.h"
#include "store/Wording.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>

namespace pagebell {
namespace {

std::string TranslatedForStore(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

// The faces the forms ask for stand for the desktop's own: its UI face and its fixed face
// come first, and the Japanese faces after them still draw Japanese keys and titles.
void PreferDesktopFaces() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QGuiApplication::font().family());
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"),
                              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

} // namespace

UiLanguage UiLanguageFor(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) {
        return UiLanguage::kEnglish;
    }
    const QString first = uiLanguages.front();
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
        if (english->load(QStringLiteral("pagebell_en"), installed) ||
            english->load(QStringLiteral(":/i18n/pagebell_en.qm"))) {
            QCoreApplication::installTranslator(english);
        }
        SetTranslator(&TranslatedForStore);
        PreferDesktopFaces();
    }
    InstallFontSubstitutes();
    return language;
}

} // namespace pagebell
