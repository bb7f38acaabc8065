#pragma once

namespace pagebell {

// The forms ask for the Japanese Windows faces "ＭＳ Ｐゴシック" and "ＭＳ ゴシック"; map them to
// the metric-compatible IPA faces that a Linux desktop has.
void InstallFontSubstitutes();

} // namespace pagebell
