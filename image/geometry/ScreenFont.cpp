#include "image/geometry/ScreenFont.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

// Converts a point-sized font to pixels at the primary screen's logical DPI, or 96 when there is
// no screen. For example, 12 points at 96 DPI gives 16 pixels; the size is never below 1.
QFont PixelSizedFont(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font;
    constexpr double kPointsPerInch = 72.0;
    constexpr double kStandardDpi = 96.0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : kStandardDpi;
    QFont sized = font;
    sized.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * dpi / kPointsPerInch))));
    return sized;
}
