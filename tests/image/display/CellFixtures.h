#pragma once
// Images, annotations and screen checks shared by the image cell tests: small 24-bit BMP files
// written as bytes, DICOM files loaded with their header reader, a box annotation, and the check
// that a drawn cell shows each bitmap pixel where the cell's mapping puts it.

#include "image/dicom/DicomImage.h"
#include "image/dicom/DicomInfo.h"
#include "image/display/ImageCell.h"
#include "image/formats/BmpImage.h"
#include "image/geometry/CellAnnotation.h"

#include "tests/support/DicomFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

namespace celltest {

// The colour of bitmap pixel (x, y) of the test BMPs, y from the top: every pixel differs, none is
// black and red stays 200, so a pixel of the picture is never mistaken for background or text.
inline QRgb pixelColour(int x, int y)
{
    return qRgb(200, 40 + 20 * y, 40 + 20 * x);
}

inline void putLittleEndian(QByteArray &bytes, int at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A 24-bit bottom-up BMP file of pixelColour pixels.
inline QByteArray bmp24(int width, int height)
{
    const int stride = ((width * 24 + 31) / 32) * 4;
    const int offset = 14 + 40;
    QByteArray b(offset + stride * height, '\0');
    b[0] = 'B'; // type "BM"
    b[1] = 'M';
    putLittleEndian(b, 2, std::uint32_t(b.size()), 4);         // file size
    putLittleEndian(b, 10, std::uint32_t(offset), 4);          // offset of the pixel rows
    putLittleEndian(b, 14, 40, 4);                             // BITMAPINFOHEADER size
    putLittleEndian(b, 18, std::uint32_t(width), 4);           // width
    putLittleEndian(b, 22, std::uint32_t(height), 4);          // height, positive: bottom row first
    putLittleEndian(b, 26, 1, 2);                              // planes
    putLittleEndian(b, 28, 24, 2);                             // bits per pixel
    putLittleEndian(b, 30, 0, 4);                              // BI_RGB
    putLittleEndian(b, 34, std::uint32_t(stride * height), 4); // image size
    for (int y = 0; y < height; ++y) {
        const int row = offset + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixelColour(x, y);
            b[row + 3 * x] = char(qBlue(c));
            b[row + 3 * x + 1] = char(qGreen(c));
            b[row + 3 * x + 2] = char(qRed(c));
        }
    }
    return b;
}

// An image and its header reader, as an image file holds them.
struct LoadedImage {
    std::unique_ptr<CDicomImage> image;
    std::unique_ptr<CDicomInfo> info = std::make_unique<CDicomInfo>();
};

inline LoadedImage loadBmp(const QTemporaryDir &dir, int width, int height)
{
    const QString path = dir.filePath(QStringLiteral("picture%1x%2.bmp").arg(width).arg(height));
    writeFile(path, bmp24(width, height));
    LoadedImage loaded;
    loaded.image = std::make_unique<CBmpImage>();
    EXPECT_TRUE(loaded.image->Load(QFile::encodeName(path).constData()));
    loaded.info->SetIsDicom(false);
    return loaded;
}

inline LoadedImage loadDicom(const QString &path)
{
    LoadedImage loaded;
    loaded.image = std::make_unique<CDicomImage>();
    const QByteArray name = QFile::encodeName(path);
    EXPECT_TRUE(loaded.image->Load(name.constData())) << loaded.image->GetLastError();
    EXPECT_TRUE(loaded.info->Load(name.constData()));
    loaded.info->SetIsDicom(true);
    return loaded;
}

inline LoadedImage loadDicomFixture(const QTemporaryDir &dir, const DicomFixture &fixture, const QString &name)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeDicomFixture(path, fixture));
    return loadDicom(path);
}

// A screen of the given size, cleared to a colour no cell draws.
inline QImage blankScreen(int width, int height)
{
    QImage screen(width, height, QImage::Format_RGB32);
    screen.fill(qRgb(1, 2, 3));
    return screen;
}

// Draws the cell (normal draw) into rect on screen.
inline bool drawCell(CImageCell &cell, QImage &screen, const CRect &rect)
{
    QPainter painter(&screen);
    return cell.Draw(painter, &rect, false, false);
}

// Expected colour of bitmap pixel (x, y) as shown.
using BitmapColour = std::function<QRgb(int x, int y)>;

// Checks every screen pixel of rect whose centre lies at least `margin` screen pixels from every
// bitmap pixel edge: inside the bitmap it shows the pixel the mapping puts there, outside it is
// the black background. Answers how many bitmap pixels were seen.
inline int expectLanding(const QImage &screen, const CRect &rect, float centerX, float centerY, float zoom, int width,
                         int height, float margin, const BitmapColour &colour)
{
    const double originX = centerX - width * double(zoom) / 2.0;
    const double originY = centerY - height * double(zoom) / 2.0;
    int seen = 0;
    int wrong = 0;
    for (int sy = rect.top; sy < rect.bottom; ++sy) {
        const double by = (sy + 0.5 - originY) / zoom;
        if (std::min(by - std::floor(by), std::ceil(by) - by) * zoom < margin)
            continue;
        for (int sx = rect.left; sx < rect.right; ++sx) {
            const double bx = (sx + 0.5 - originX) / zoom;
            if (std::min(bx - std::floor(bx), std::ceil(bx) - bx) * zoom < margin)
                continue;
            const int x = int(std::floor(bx));
            const int y = int(std::floor(by));
            const bool inside = x >= 0 && x < width && y >= 0 && y < height;
            const QRgb expected = inside ? colour(x, y) : qRgb(0, 0, 0);
            const QRgb actual = screen.pixel(sx, sy) & 0xFFFFFF;
            if (actual != (expected & 0xFFFFFF) && ++wrong <= 5)
                ADD_FAILURE() << "screen (" << sx << ", " << sy << ") bitmap (" << x << ", " << y << "): expected "
                              << std::hex << (expected & 0xFFFFFF) << " got " << actual << std::dec;
            seen += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    return seen;
}

// Counts the pixels of `area` whose colour passes `test`.
inline int countPixels(const QImage &screen, const QRect &area, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(screen.pixel(x, y)) ? 1 : 0;
    return count;
}

// Text in pure red on black: red above zero with neither green nor blue.
inline bool isRedText(QRgb c)
{
    return qRed(c) > 40 && qGreen(c) == 0 && qBlue(c) == 0;
}

// A filled box over bitmap pixels (left, top) to (right, bottom), exclusive, drawn through the
// mapping the cell pushes; handles mark the box's top-left corner pixel white. Counts deletions.
class BoxAnnotation : public CCellAnnotation {
public:
    BoxAnnotation(const CFloatRect &box, int *pRemoved) : m_box(box), m_pRemoved(pRemoved) {}

    void Draw(QPainter &painter, COLORREF colour, const QFont &) override
    {
        CFloatRect screen = m_box;
        ImageToScreen(screen);
        painter.fillRect(QRectF(screen.left, screen.top, screen.Width(), screen.Height()),
                         QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    }
    void DrawHandles(QPainter &painter, int) override
    {
        CFloatPoint corner = m_box.TopLeft();
        ImageToScreen(corner);
        painter.fillRect(QRectF(corner.x, corner.y, 1, 1), Qt::white);
    }
    void Remove() override
    {
        ++*m_pRemoved;
        delete this;
    }

private:
    CFloatRect m_box;
    int *m_pRemoved;
};

} // namespace celltest
