// The cell rendered into a JPEG file for the report program.
#include "image/display/ImageCell.h"

#include "image/files/JpegFile.h"

#include <QImage>
#include <QPainter>

// Gives the cell back the view a draw into another rectangle changed, however the rendering ends.
class CImageCell::ViewRestorer {
public:
    explicit ViewRestorer(CImageCell &cell)
        : m_cell(cell), m_saved{cell.m_rect, cell.m_fCenterX, cell.m_fCenterY, cell.m_fZoom, cell.m_nFitMode}
    {
    }
    ~ViewRestorer()
    {
        m_cell.m_rect = m_saved.rect;
        m_cell.m_fCenterX = m_saved.centerX;
        m_cell.m_fCenterY = m_saved.centerY;
        m_cell.m_fZoom = m_saved.zoom;
        m_cell.m_nFitMode = m_saved.fitMode;
        m_cell.PushMapping();
    }
    ViewRestorer(const ViewRestorer &) = delete;
    ViewRestorer &operator=(const ViewRestorer &) = delete;

private:
    CImageCell &m_cell;
    ViewState m_saved;
};

bool CImageCell::RenderToJpeg(const char *pszPath)
{
    const int w = m_bHasImage ? BitmapWidth() : 0;
    const int h = m_bHasImage ? BitmapHeight() : 0;
    if (!pszPath || w <= 0 || h <= 0)
        return false;

    QImage canvas(w, h, QImage::Format_RGB32);
    if (canvas.isNull())
        return false;
    {
        const ViewRestorer restorer(*this);
        QPainter painter(&canvas);
        painter.setPen(Qt::white);
        painter.setBackgroundMode(Qt::TransparentMode);
        const CRect rect(0, 0, w, h);
        if (!Draw(painter, &rect, false, false))
            return false;
    }
    // QImage rows are padded to 4 bytes like DIB rows: turned bottom-up they are DIB rows.
    const QImage rows = canvas.convertToFormat(QImage::Format_BGR888).mirrored(false, true);
    if (rows.isNull())
        return false;
    return WriteJpegFile(pszPath, rows.constBits(), w, h, 24, nullptr, 80);
}
