/*
 * Owns a bottom-up bitmap of 4, 8 or 24 bits per pixel with its colour table, and draws any part
 * of it, scaled, through a QPainter. Create and Adopt check the shape, and then Install sets bits,
 * table and palette together. Draw either writes pixels straight into a 32-bit QImage target or
 * draws through QImage with a vertical flip.
 */
#include "image/pixels/Dib.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

bool isPaletted(int bitCount)
{
    return bitCount == 4 || bitCount == 8;
}

QRgb toQRgb(const RGBQUAD &q)
{
    return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// The colour table as QImage wants it.
QVector<QRgb> toQColorTable(const RGBQUAD *table, int count)
{
    QVector<QRgb> colors(count);
    for (int i = 0; i < count; ++i)
        colors[i] = toQRgb(table[i]);
    return colors;
}

// Two 4-bit pixels per byte, the left one in the high half: widened to one byte per pixel so
// QImage can draw them. Only the source rows and columns asked for are converted.
QImage expandNibbles(const std::uint8_t *bits, int stride, int height, const QRect &src)
{
    QImage out(src.width(), src.height(), QImage::Format_Indexed8);
    for (int y = 0; y < src.height(); ++y) {
        // Source rows are counted from the top but stored bottom-up, hence height − 1 − row.
        const std::uint8_t *row = bits + std::size_t(height - 1 - (src.top() + y)) * stride;
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const int column = src.left() + x;
            const std::uint8_t pair = row[column / 2];
            // Even columns take the high nibble: byte 0x3A gives 3 for column 0 and 10 for column
            // 1.
            dst[x] = (column % 2 == 0) ? (pair >> 4) : (pair & 0x0F);
        }
    }
    return out;
}

// A bit count the bitmap handles and a size whose rows fit in memory sizes of int.
bool hasDibShape(int width, int height, int bitCount)
{
    if (!isPaletted(bitCount) && bitCount != 24)
        return false;
    if (width < 1 || height < 1)
        return false;
    const int stride = CDib::StrideOf(width, bitCount);
    // Keeping stride × height within int means later size products cannot overflow. The −1 that
    // StrideOf returns for an oversized row fails here too.
    return stride >= 0 && static_cast<long long>(stride) * height <= INT_MAX;
}

// The 32-bit image a painter paints on pixel for pixel (no scaling, whole-pixel offset, plain
// opaque painting), so rows can be written into it directly; nullptr otherwise.
QImage *directTarget(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    QImage *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    const bool opaqueFormat = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                              format == QImage::Format_ARGB32_Premultiplied;
    const QTransform &transform = painter.transform();
    // Only a translation by whole pixels is allowed, so each device pixel matches one target pixel
    // and the painter adds no resampling.
    const bool wholePixels = transform.type() <= QTransform::TxTranslate &&
                             transform.dx() == std::floor(transform.dx()) &&
                             transform.dy() == std::floor(transform.dy());
    if (!opaqueFormat || !wholePixels || image->devicePixelRatio() != 1.0 || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

} // namespace

int CDib::StrideOf(int nWidth, int nBitCount)
{
    // Rows are padded to whole 32-bit words: a width of 10 at 24 bits is 240 bits, rounded up to
    // 256, so each row is 32 bytes.
    const long long stride = ((static_cast<long long>(nWidth) * nBitCount + 31) / 32) * 4;
    return stride > INT_MAX ? -1 : static_cast<int>(stride);
}

void CDib::Free()
{
    m_pBits.reset();
    m_pColorTable.reset();
    m_palette.clear();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitCount = 0;
}

bool CDib::Create(int nWidth, int nHeight, int nBitCount, const RGBQUAD *pColors, int nColors)
{
    if (!hasDibShape(nWidth, nHeight, nBitCount))
        return false;
    const int stride = StrideOf(nWidth, nBitCount);
    // The trailing () zero-fills the pixels. The nothrow new returns null when memory runs out,
    // and that is reported as false.
    std::unique_ptr<std::uint8_t[]> bits(new (std::nothrow) std::uint8_t[std::size_t(stride) * nHeight]());
    if (!bits)
        return false;
    Install(std::move(bits), nWidth, nHeight, nBitCount, pColors, nColors);
    return true;
}

bool CDib::Adopt(std::unique_ptr<std::uint8_t[]> &&pBits, int nWidth, int nHeight, int nBitCount,
                 const RGBQUAD *pColors, int nColors)
{
    // Ownership is taken only on success; when this returns false, pBits still holds the buffer.
    if (!pBits || !hasDibShape(nWidth, nHeight, nBitCount))
        return false;
    Install(std::move(pBits), nWidth, nHeight, nBitCount, pColors, nColors);
    return true;
}

void CDib::Install(std::unique_ptr<std::uint8_t[]> pBits, int nWidth, int nHeight, int nBitCount,
                   const RGBQUAD *pColors, int nColors)
{
    std::unique_ptr<RGBQUAD[]> table;
    if (isPaletted(nBitCount)) {
        const int entries = 1 << nBitCount;
        table.reset(new RGBQUAD[entries]());
        if (pColors) {
            // When nColors is fewer than the table holds, only that many entries are copied and
            // the rest stay zero. When nColors is zero, negative or too large, the full table is
            // copied, so pColors must hold that many entries.
            const int copied = (nColors > 0 && nColors < entries) ? nColors : entries;
            std::memcpy(table.get(), pColors, sizeof(RGBQUAD) * std::size_t(copied));
        } else {
            // Without colours the table is a grey ramp from 0 to 255, in steps of 1 for 8 bits and
            // 17 for 4 bits.
            const int step = 255 / (entries - 1);
            for (int i = 0; i < entries; ++i) {
                const auto grey = static_cast<std::uint8_t>(i * step);
                table[i] = RGBQUAD{grey, grey, grey, 0};
            }
        }
    }

    m_pBits = std::move(pBits);
    m_pColorTable = std::move(table);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitCount = nBitCount;
    // The cached palette is rebuilt from the new table; a 24-bit image ends with none.
    m_palette.clear();
    if (m_pColorTable)
        CreatePalette(m_pColorTable.get(), nBitCount);
}

bool CDib::CreatePalette(const RGBQUAD *pColors, int nBitCount)
{
    if (!pColors || !isPaletted(nBitCount))
        return false;
    m_palette = toQColorTable(pColors, 1 << nBitCount);
    return true;
}

std::uint32_t CDib::GetImageSize() const
{
    if (!m_pBits)
        return 0;
    return static_cast<std::uint32_t>(GetStride()) * static_cast<std::uint32_t>(m_nHeight);
}

int CDib::GetColorCount() const
{
    return m_pColorTable ? (1 << m_nBitCount) : 0;
}

int CDib::Draw(QPainter &painter, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc, int cxSrc,
               int cySrc) const
{
    if (!m_pBits || cxDest <= 0 || cyDest <= 0)
        return 0;
    const QRect wanted(xSrc, ySrc, cxSrc, cySrc);
    // The requested source is clipped to the bitmap. The return value is the number of source rows
    // drawn, and 0 when nothing is drawn.
    const QRect source = wanted.intersected(QRect(0, 0, m_nWidth, m_nHeight));
    if (cxSrc <= 0 || cySrc <= 0 || source.isEmpty())
        return 0;

    // The part of the destination that the clipped source covers, so clipping keeps the scale.
    const double scaleX = double(cxDest) / cxSrc;
    const double scaleY = double(cyDest) / cySrc;
    // For example, a source at x −20 with width 100 on a bitmap 100 wide, drawn 200 wide, clips to
    // columns 0..79. The target then starts at xDest + 40 and is 160 wide, keeping a scale of 2.
    const QRectF target(xDest + (source.left() - xSrc) * scaleX, yDest + (source.top() - ySrc) * scaleY,
                        source.width() * scaleX, source.height() * scaleY);

    if (DrawsDirectly(painter)) {
        DrawDirect(painter, target, source);
        return source.height();
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_nBitCount == 4) {
        // QImage cannot read 4-bit rows as they stand, so only the source rectangle is widened to
        // 8 bits, already in top-down order.
        QImage part = expandNibbles(m_pBits.get(), GetStride(), m_nHeight, source);
        part.setColorTable(toQColorTable(m_pColorTable.get(), GetColorCount()));
        painter.drawImage(target, part);
    } else {
        // A view of the bottom-up rows as they stand: drawn through a vertical flip, so only the
        // asked-for rows are touched and nothing is copied.
        const QImage::Format format = m_nBitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888;
        // Format_BGR888 reads the blue, green, red byte order of DIB rows as it stands.
        QImage rows(m_pBits.get(), m_nWidth, m_nHeight, GetStride(), format);
        if (m_nBitCount == 8)
            rows.setColorTable(toQColorTable(m_pColorTable.get(), GetColorCount()));
        // The wrapped image is read top-down, so source row r is at m_nHeight − 1 − r: rows 0..9
        // of a 100-row bitmap are rows 90..99 here.
        const QRect flippedSource(source.left(), m_nHeight - source.top() - source.height(), source.width(),
                                  source.height());
        // Moving to the target's bottom and flipping y draws the band upside down, which restores
        // top-down order. The save and restore around this undo the transform.
        painter.translate(target.left(), target.bottom());
        painter.scale(1.0, -1.0);
        painter.drawImage(QRectF(0, 0, target.width(), target.height()), rows, flippedSource);
    }
    painter.restore();
    return source.height();
}

bool CDib::DrawsDirectly(QPainter &painter) const
{
    return m_pBits && (m_nBitCount == 8 || m_nBitCount == 24) && directTarget(painter) != nullptr;
}

void CDib::DrawDirect(QPainter &painter, const QRectF &target, const QRect &source) const
{
    QImage *image = directTarget(painter);
    // Device pixels whose centres lie in the target, within the clip and the image.
    const int dx = int(painter.transform().dx());
    const int dy = int(painter.transform().dy());
    // A device pixel belongs to the target when its centre lies inside it: a target from 10.3 to
    // 20.7 covers columns 10 through 20.
    const QRect covered(QPoint(int(std::ceil(target.left() - 0.5)), int(std::ceil(target.top() - 0.5))),
                        QPoint(int(std::ceil(target.right() - 0.5)) - 1, int(std::ceil(target.bottom() - 0.5)) - 1));
    QRegion region = painter.hasClipping() ? painter.clipRegion() & covered : QRegion(covered);
    // The clip and the covered rectangle are in painter coordinates. They are moved by the
    // whole-pixel translation to device pixels and cut to the image, so every scanLine access
    // stays inside the image.
    region = region.translated(dx, dy) & image->rect();
    const double scaleX = target.width() / source.width();
    const double scaleY = target.height() / source.height();
    const int stride = GetStride();
    // The current colour table (a negative or pseudo-colour rewrites it), every byte value covered.
    QVector<QRgb> palette;
    if (m_nBitCount == 8) {
        palette = toQColorTable(m_pColorTable.get(), GetColorCount());
        palette.resize(256, qRgb(0, 0, 0));
    }
    for (const QRect &rect : region) {
        // Source column of each device column, worked out once per rectangle.
        std::vector<int> columns(std::size_t(rect.width()));
        for (int i = 0; i < rect.width(); ++i) {
            // Each device pixel takes the source pixel under its centre: with a scale of 2 and the
            // target's left at 0, device columns 0 and 1 both take source column 0.
            const double x = (rect.left() + i - dx + 0.5 - target.left()) / scaleX;
            // The clamp catches rounding at the edges, so sampling never reads outside the source
            // rectangle.
            columns[std::size_t(i)] = std::clamp(source.left() + int(std::floor(x)), source.left(), source.right());
        }
        int previousRow = -1;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const double fromTop = (y - dy + 0.5 - target.top()) / scaleY;
            const int row = std::clamp(source.top() + int(std::floor(fromTop)), source.top(), source.bottom());
            QRgb *out = reinterpret_cast<QRgb *>(image->scanLine(y)) + rect.left();
            // Enlarged, a source row lands on several screen rows in a row: the one above is copied.
            if (row == previousRow) {
                const QRgb *above = reinterpret_cast<const QRgb *>(image->constScanLine(y - 1)) + rect.left();
                std::memcpy(out, above, sizeof(QRgb) * std::size_t(rect.width()));
                continue;
            }
            previousRow = row;
            // Rows are stored bottom-up.
            const std::uint8_t *bits = m_pBits.get() + std::size_t(m_nHeight - 1 - row) * std::size_t(stride);
            if (m_nBitCount == 8) {
                for (int i = 0; i < rect.width(); ++i)
                    out[i] = palette[bits[columns[std::size_t(i)]]] | 0xFF000000u;
            } else {
                for (int i = 0; i < rect.width(); ++i) {
                    const std::uint8_t *pixel = bits + 3 * columns[std::size_t(i)];
                    // DIB pixels are stored blue, green, red, while qRgb takes red first.
                    out[i] = qRgb(pixel[2], pixel[1], pixel[0]);
                }
            }
        }
    }
}
