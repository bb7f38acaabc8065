/*
 * Tests where AppIcon() gets its picture: from the icon theme when that has one under the
 * application's id, otherwise drawn by the program. The fixture points Qt at a theme in a
 * temporary folder, so that the icons installed on the machine do not decide the result. Each test
 * calls WriteTheme first, with or without an icon, and only then AppIcon().
 */
#include "shell/AppIcon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pagebell {
namespace {

// An icon theme of the test's own, holding the program's icon at one size or not at all.
class AppIconTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(themes_.isValid());
        QIcon::setThemeSearchPaths({themes_.path()});
        QIcon::setThemeName(QStringLiteral("testtheme"));
        // The fallback is the same theme, so a missing icon is not looked for in another one.
        QIcon::setFallbackThemeName(QStringLiteral("testtheme"));
    }
    void WriteTheme(bool withIcon) {
        const QDir theme(themes_.path() + QStringLiteral("/testtheme"));
        ASSERT_TRUE(theme.mkpath(QStringLiteral("48x48/apps")));
        QFile index(theme.filePath(QStringLiteral("index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // `Directories` lists the folder and the section of the same name gives its size: the icon
        // has to lie in that folder to be found.
        index.write("[Icon Theme]\nName=testtheme\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nType=Fixed\n");
        // Closed here so that the text is on disk before Qt reads it.
        index.close();
        if (withIcon) {
            QImage red(48, 48, QImage::Format_ARGB32);
            red.fill(Qt::red);
            ASSERT_TRUE(
                red.save(theme.filePath(QStringLiteral("48x48/apps/" PAGEBELL_APP_ID ".png"))));
        }
        // Set again now that the files exist, so that Qt looks the theme up afresh.
        QIcon::setThemeSearchPaths({themes_.path()});
    }

    QTemporaryDir themes_;
};

TEST_F(AppIconTest, DrawnAtEverySizeAskedForWhereTheThemeHasNone) {
    WriteTheme(false);
    const QIcon icon = AppIcon();
    EXPECT_FALSE(icon.isNull());
    // An icon taken from a theme carries its name, a drawn one has none.
    EXPECT_TRUE(icon.name().isEmpty());
    EXPECT_EQ(icon.availableSizes().size(), 8);
    for (int side : {16, 22, 48, 256}) {
        const QImage image = icon.pixmap(side, side).toImage();
        // QIcon may return a smaller pixmap than asked for. The check also keeps the pixel
        // positions below within the image.
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << side << ": the tile's corner is rounded";
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
    }
    const QImage normal = icon.pixmap(48, 48).toImage();
    const QImage disabled = icon.pixmap(QSize(48, 48), QIcon::Disabled).toImage();
    EXPECT_NE(normal, disabled);
}

// On a screen at twice the density the icon is drawn at twice the pixels, not scaled up.
TEST_F(AppIconTest, DrawnSharpAtTwiceTheDensity) {
    WriteTheme(false);
    const QIcon icon = AppIcon();
    const QPixmap sharp = icon.pixmap(QSize(22, 22), 2.0);
    EXPECT_EQ(sharp.size(), QSize(44, 44));
    EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
    // 22 at density 2.0 is 44 pixels a side, so it must equal the icon drawn at 44. Both are
    // brought to one format so that only the pixels count.
    EXPECT_EQ(sharp.toImage().convertToFormat(QImage::Format_ARGB32),
              icon.pixmap(44, 44).toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(AppIconTest, ThemeIconNamedAfterTheApplicationWins) {
    WriteTheme(true);
    const QIcon icon = AppIcon();
    EXPECT_EQ(icon.name(), QStringLiteral(PAGEBELL_APP_ID));
    const QImage image = icon.pixmap(48, 48).toImage();
    ASSERT_FALSE(image.isNull());
    // The centre of the plain red picture from WriteTheme shows that the theme's file was used.
    EXPECT_EQ(image.pixelColor(24, 24), QColor(Qt::red));
}

} // namespace
} // namespace pagebell
