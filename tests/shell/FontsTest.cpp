#include "forms/FormStyle.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace pagebell {
namespace {

// The forms name the Windows faces; a Debian desktop with fonts-ipafont-gothic must draw them
// with the metric-compatible IPA faces, with no configuration by the user.
TEST(JapaneseFaces, WindowsFacesAreDrawnWithTheIpaFaces) {
    // Compared as the desktop names each face, which depends on the locale ("IPA Pゴシック").
    EXPECT_EQ(QFontInfo(PGothic(12)).family(), QFontInfo(QFont("IPAPGothic")).family());
    EXPECT_EQ(QFontInfo(Gothic(15, true)).family(), QFontInfo(QFont("IPAGothic")).family());
}

} // namespace
} // namespace pagebell
