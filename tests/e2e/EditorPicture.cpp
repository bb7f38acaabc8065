/*
 * Measures the editor window from outside the program, by running command-line tools in a
 * DesktopSession. A window's size from WindowGeometry goes to InEditorPicture, which turns a
 * control's logical place into a rectangle of the image from WindowPicture; InkColumns then counts
 * the written columns in that rectangle. Size and picture must therefore come from the same window
 * at the same scale.
 */
#include "e2e/EditorPicture.h"

#include <QRegularExpression>

#include <cstdlib>
#include <map>

namespace pagebell::e2e {

QRect WindowGeometry(DesktopSession& desktop, const QString& window) {
    static const QRegularExpression placed(R"(Position: (\d+),(\d+).*Geometry: (\d+)x(\d+))",
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match =
        placed.match(desktop.Run("xdotool", {"getwindowgeometry", window}));
    if (!match.hasMatch()) {
        return {};
    }
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
            match.captured(4).toInt()};
}

QImage WindowPicture(DesktopSession& desktop, const QString& window) {
    const std::filesystem::path file = desktop.Root() / "window.png";
    // If import fails, the picture of an earlier call must not be read as the current one; with
    // the file gone the result is a null image.
    std::filesystem::remove(file);
    desktop.Run("import", {"-window", window, QString::fromStdString(file.string())}, 20000);
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// The menu bar takes whatever height the window has above the client area.
QRect InEditorPicture(const QRect& logical, const QSize& window, int scale) {
    // A window 455 high at scale 1 leaves 455 - 435 = 20 rows of menu bar, so logical y 24 becomes
    // row 44.
    const int menuBar = window.height() - kEditorClientSize.height() * scale;
    return {logical.x() * scale, menuBar + logical.y() * scale, logical.width() * scale,
            logical.height() * scale};
}

int InkColumns(const QImage& picture, const QRect& area) {
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty()) {
        return 0;
    }
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[picture.pixel(x, y) & RGB_MASK];
        }
    }
    QRgb ground = 0;
    int most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            ground = colour;
            most = count;
        }
    }
    // The three channel differences must add up to more than 120: a grey 40 off in each channel
    // still counts as background.
    const auto standsOut = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(ground)) + std::abs(qGreen(pixel) - qGreen(ground)) +
                   std::abs(qBlue(pixel) - qBlue(ground)) >
               120;
    };
    int columns = 0;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (standsOut(picture.pixel(x, y))) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

} // namespace pagebell::e2e
