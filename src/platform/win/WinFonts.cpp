#include "platform/Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace pagebell {

// Windows has the faces the forms ask for; a system without them (a stripped-down one, or
// Wine) gets the later Japanese UI faces, then the IPA faces where they were installed.
void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), // untranslated: a face
                               QStringList{QStringLiteral("MS PGothic"), QStringLiteral("Meiryo"),
                                           QStringLiteral("Yu Gothic UI"),
                                           QStringLiteral("Yu Gothic"),
                                           QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), // untranslated: a face
                               QStringList{QStringLiteral("MS Gothic"),
                                           QStringLiteral("BIZ UDGothic"),
                                           QStringLiteral("IPAGothic")});
}

} // namespace pagebell
