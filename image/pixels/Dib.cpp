#include "image/pixels/Dib.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <climits>
#include <cstring>
#include <new>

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
        const std::uint8_t *row = bits + std::size_t(height - 1 - (src.top() + y)) * stride;
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const int column = src.left() + x;
            const std::uint8_t pair = row[column / 2];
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
    return stride >= 0 && static_cast<long long>(stride) * height <= INT_MAX;
}

} // namespace

int CDib::StrideOf(int nWidth, int nBitCount)
{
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
    std::unique_ptr<std::uint8_t[]> bits(new (std::nothrow) std::uint8_t[std::size_t(stride) * nHeight]());
    if (!bits)
        return false;
    Install(std::move(bits), nWidth, nHeight, nBitCount, pColors, nColors);
    return true;
}

bool CDib::Adopt(std::unique_ptr<std::uint8_t[]> &&pBits, int nWidth, int nHeight, int nBitCount,
                 const RGBQUAD *pColors, int nColors)
{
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
            const int copied = (nColors > 0 && nColors < entries) ? nColors : entries;
            std::memcpy(table.get(), pColors, sizeof(RGBQUAD) * std::size_t(copied));
        } else {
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
    const QRect source = wanted.intersected(QRect(0, 0, m_nWidth, m_nHeight));
    if (cxSrc <= 0 || cySrc <= 0 || source.isEmpty())
        return 0;

    // The part of the destination that the clipped source covers, so clipping keeps the scale.
    const double scaleX = double(cxDest) / cxSrc;
    const double scaleY = double(cyDest) / cySrc;
    const QRectF target(xDest + (source.left() - xSrc) * scaleX, yDest + (source.top() - ySrc) * scaleY,
                        source.width() * scaleX, source.height() * scaleY);

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_nBitCount == 4) {
        QImage part = expandNibbles(m_pBits.get(), GetStride(), m_nHeight, source);
        part.setColorTable(toQColorTable(m_pColorTable.get(), GetColorCount()));
        painter.drawImage(target, part);
    } else {
        // A view of the bottom-up rows as they stand: drawn through a vertical flip, so only the
        // asked-for rows are touched and nothing is copied.
        const QImage::Format format = m_nBitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888;
        QImage rows(m_pBits.get(), m_nWidth, m_nHeight, GetStride(), format);
        if (m_nBitCount == 8)
            rows.setColorTable(toQColorTable(m_pColorTable.get(), GetColorCount()));
        const QRect flippedSource(source.left(), m_nHeight - source.top() - source.height(), source.width(),
                                  source.height());
        painter.translate(target.left(), target.bottom());
        painter.scale(1.0, -1.0);
        painter.drawImage(QRectF(0, 0, target.width(), target.height()), rows, flippedSource);
    }
    painter.restore();
    return source.height();
}
