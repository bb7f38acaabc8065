#pragma once

#include <QStringList>

namespace pagebell {

// The program's texts are written in Japanese; every other desktop language gets English.
enum class UiLanguage { kJapanese, kEnglish };

// Japanese when the first of the user's languages, as the desktop lists them ("ja_JP",
// "ja-JP", "ja"), is Japanese; English for any other, "C" and "POSIX" included.
UiLanguage UiLanguageFor(const QStringList& uiLanguages);

// Chooses by the locale as Qt reads it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and sets the
// program up for it: for English, the translation of every text (the store's messages too)
// and the desktop's UI face where the forms ask for their Japanese faces. Call once, after
// the application object is made.
UiLanguage InstallUiLanguage();

// The faces the windows are drawn in. Japanese asks for "ＭＳ Ｐゴシック" (proportional) and
// "ＭＳ ゴシック" (fixed), which the desktop maps to its Japanese faces; English gets the desktop's
// UI face for both, as the Japanese faces are the plain faces of Japanese windows.
QString ProportionalFace();
QString FixedFace();

} // namespace pagebell
