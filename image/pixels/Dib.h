#pragma once
// The bitmap an image cell shows: bare DIB rows (bottom row first, each row padded to 4 bytes,
// 24-bit pixels as blue, green, red) with a colour table and the palette made from it, drawn
// through QPainter, plus the pixel operations of the image commands.

#include "platform/WinTypes.h"

#include <QRgb>
#include <QVector>

#include <cstdint>
#include <memory>

class QPainter;
class QRect;
class QRectF;
struct CFloatPoint;

class CDib {
public:
    CDib() = default;
    ~CDib() = default;
    CDib(const CDib &) = delete;
    CDib &operator=(const CDib &) = delete;

    // Row stride of a DIB row: ((width * bitCount + 31) / 32) * 4, or -1 when it does not fit in int.
    static int StrideOf(int nWidth, int nBitCount);

    // Drops the bits, the colour table and the palette; every field returns to empty.
    void Free();

    // Makes a zero-filled bitmap of 4, 8 or 24 bits per pixel. At 4 and 8 bits the colour table
    // always holds 2^bitCount entries: the first nColors (all when 0) come from pColors, the rest
    // are black; without pColors it is a grey ramp. Answers false, with the bitmap unchanged, for
    // another bit count, a size below 1x1, or a buffer that cannot be had.
    bool Create(int nWidth, int nHeight, int nBitCount, const RGBQUAD *pColors, int nColors);

    // Makes the bitmap from DIB rows built elsewhere (StrideOf(nWidth, nBitCount) * nHeight bytes),
    // taking them over without a copy; the colour table as for Create. Answers false, with the
    // bitmap unchanged and pBits left to the caller, for null bits or on the grounds Create refuses.
    bool Adopt(std::unique_ptr<std::uint8_t[]> &&pBits, int nWidth, int nHeight, int nBitCount, const RGBQUAD *pColors,
               int nColors);

    // Builds the palette (a QImage colour table of 2^nBitCount entries) from pColors; false when
    // pColors is null or the bit count is not 4 or 8.
    bool CreatePalette(const RGBQUAD *pColors, int nBitCount);

    std::uint8_t *GetBits() { return m_pBits.get(); }
    const std::uint8_t *GetBits() const { return m_pBits.get(); }
    // Stride times height, in bytes.
    std::uint32_t GetImageSize() const;
    int GetStride() const { return StrideOf(m_nWidth, m_nBitCount); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitCount() const { return m_nBitCount; }
    // 2^bitCount entries at 4 and 8 bits, nullptr at 24 bits or before Create.
    RGBQUAD *GetColorTable() { return m_pColorTable.get(); }
    const RGBQUAD *GetColorTable() const { return m_pColorTable.get(); }
    int GetColorCount() const;
    // The palette as it was made at creation (negative and pseudo-colour do not rebuild it);
    // empty when there is none.
    const QVector<QRgb> &GetPalette() const { return m_palette; }
    bool HasPalette() const { return !m_palette.isEmpty(); }

    // Stretches the source rectangle (ySrc counted from the top row) onto the destination
    // rectangle without blending, using the current colour table. Answers the number of source
    // rows drawn, 0 when nothing could be drawn (no bits, an empty or non-positive rectangle).
    int Draw(QPainter &painter, int xDest, int yDest, int cxDest, int cyDest, int xSrc, int ySrc, int cxSrc,
             int cySrc) const;
    // Draw writes the rows straight into the 32-bit image this painter paints on, covering every
    // pixel of the destination rectangle (within the clip) opaque.
    bool DrawsDirectly(QPainter &painter) const;

    // Pixel operations, in place. Each answers false when there are no bits and leaves the bitmap
    // unchanged for bit counts it does not handle.
    bool FlipHorizontal(); // mirror left to right
    bool FlipVertical();   // mirror top to bottom
    bool Rotate90();       // 90 degrees clockwise: width and height swap
    bool Negative();       // 24 bits: the pixels; 4 and 8 bits: the colour table
    bool Smooth();         // 3x3 mean, 8 and 24 bits
    bool Sharpen();        // 3x3 high-boost, 8 and 24 bits

    // Weighted-neighbourhood filter of 8-bit DIB rows (stride of nWidth bytes padded to 4).
    // pKernel holds nKernelRows * nKernelCols weights row by row; (nCenterCol, nCenterRow) is the
    // kernel cell that lands on the pixel written. Each result is |sum * fCoef| rounded, 255 at most;
    // pixels the kernel cannot cover keep their value. False on bad arguments or no memory.
    static bool ApplyTemplate(std::uint8_t *pBits, int nWidth, int nHeight, int nKernelRows, int nKernelCols,
                              int nCenterCol, int nCenterRow, const float *pKernel, float fCoef);

    // Recolours with scheme 1 to 12 (the pseudo-colour dialog's entries): the colour table at 4 and
    // 8 bits, the pixels at 24 bits. Any other scheme answers false and changes nothing.
    bool PseudoColour(int nScheme);

    // Follows the outline of the region around pixel (x, y) (y counted from the top) of an 8-bit
    // bitmap: the pixels that differ from the seed by 50 or more and touch the region. Writes at
    // most nMaxPoints points (column, row) to pOutline and answers how many it wrote; 0 when there
    // is no outline. Never reads outside the bitmap: a region that reaches its border is outlined
    // along the border. The first point is the first outline pixel below the seed; a closed
    // outline ends with it again.
    int TraceRegion(int x, int y, CFloatPoint *pOutline, int nMaxPoints) const;

private:
    // Draw into a 32-bit image painted pixel for pixel (see DrawsDirectly), written directly: Qt
    // scales a palette image through a per-pixel path several times slower.
    void DrawDirect(QPainter &painter, const QRectF &target, const QRect &source) const;
    // Stores rows of a checked size with the colour table made from pColors.
    void Install(std::unique_ptr<std::uint8_t[]> pBits, int nWidth, int nHeight, int nBitCount, const RGBQUAD *pColors,
                 int nColors);

    std::unique_ptr<std::uint8_t[]> m_pBits;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitCount = 0;
    std::unique_ptr<RGBQUAD[]> m_pColorTable;
    QVector<QRgb> m_palette;
};
