#include "platform/Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace pagebell {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), // untranslated: a face
                               QStringList{QStringLiteral("IPAPGothic"),
                                           QStringLiteral("IPAexGothic"),
                                           QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(
        QStringLiteral("ＭＳ ゴシック"), // untranslated: a face
        QStringList{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
}

} // namespace pagebell
