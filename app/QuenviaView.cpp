/*
 * The view's construction, its painting through a back buffer, and report printing. The
 * constructor clamps the read settings into the shared ranges, registers itself with the document
 * and registers its command groups. update() marks the whole page stale, while updateCell()
 * collects single changed cells. composePage consumes both at the next paint or pagePicture call:
 * it redraws only the listed cells while the buffer still matches the widget, otherwise the whole
 * page. Printing draws the report header and the visible images in 1/96-inch units onto a printer
 * made on first use, then recomposes the window's page.
 */
#include "app/QuenviaView.h"

#include "app/QuenviaDoc.h"
#include "common/SettingRanges.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"
#include "settings/ProfileSettings.h"
#include "shell/CommandIds.h"
#include "shell/ThumbnailBar.h"

#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>

namespace {

// Logical units of the printed page: 1/96 inch.
constexpr double kPrintUnitsPerInch = 96.0;

} // namespace

// Only copies the values; the constructor does the clamping.
ViewSettings ViewSettings::fromSettings(const ProfileSettings &settings)
{
    ViewSettings result;
    result.patientTextColour = settings.colourValue(Setting::ViewFontColour);
    result.applyToAll = settings.applyToAllImages();
    result.displayCount = settings.displayCount();
    result.magnifierSize = settings.magnifierSize();
    return result;
}

CQuenviaView::CQuenviaView(CQuenviaDoc *doc, const ViewSettings &settings, QWidget *parent)
    : QWidget(parent), m_pDoc(doc), m_crPatientText(settings.patientTextColour), m_bApplyAll(settings.applyToAll),
      m_nDisplayCount(SettingRanges::kDisplayCount.clamp(settings.displayCount))
{
    // Width and height are clamped separately into the same range.
    m_magnifier.size = CSize(SettingRanges::kMagnifierSize.clamp(settings.magnifierSize.cx),
                             SettingRanges::kMagnifierSize.clamp(settings.magnifierSize.cy));
    // The back buffer covers the whole client area: nothing is erased before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    m_cineTimer = new QTimer(this);
    connect(m_cineTimer, &QTimer::timeout, this, &CQuenviaView::OnTimer);
    // From here on, the document repaints and refreshes through this view.
    m_pDoc->setView(this);
    registerPaintingCommands();
    registerLayoutCommands();
    registerImageCommands();
    registerCineCommands();
    registerMouseCommands();
    registerOutputCommands();
    attachAnnotationTools();
}

CQuenviaView::~CQuenviaView()
{
    detachAnnotationTools();
    // The pointer is cleared only while the document still names this view, so a newer view
    // registered since is not dropped.
    if (m_pDoc->GetActiveView() == this)
        m_pDoc->setView(nullptr);
}

CImageSet &CQuenviaView::imageSet() const
{
    return m_pDoc->GetImageSet();
}

bool CQuenviaView::hasImage() const
{
    return imageSet().GetCurrentIndex() >= 0;
}

void CQuenviaView::setThumbnailBar(CThumbnailBar *bar)
{
    // Every connection from the old bar to this view is cut, so its clicks no longer reach here.
    if (m_thumbnailBar)
        disconnect(m_thumbnailBar, nullptr, this, nullptr);
    m_thumbnailBar = bar;
    m_pDoc->setThumbnailBar(bar);
    if (bar)
        connect(bar, &CThumbnailBar::imageSelected, this, [this] {
            CancelAnnotationTools();
            UpdateWindowLevelBar();
            update();
        });
}

void CQuenviaView::registerPaintingCommands()
{
    onCommand(Cmd::FilePrint, [this] { OnFilePrint(); });
    onCommand(Cmd::FilePrintDirect, [this] { OnFilePrintDirect(); });
    onCommand(Cmd::FilePrintPreview, [this] { OnFilePrintPreview(); });
    onCommand(Cmd::FilePrintSetup, [this] { OnFilePrintSetup(); });
}

void CQuenviaView::Redraw(bool bFlag, bool bThumbnails)
{
    update();
    if (bThumbnails && m_thumbnailBar)
        m_thumbnailBar->canvas()->Redraw(bFlag);
}

const QVector<QRgb> *CQuenviaView::SelectImagePalette(bool /*bBackground*/)
{
    const CImageCell *cell = imageSet().GetCell(imageSet().GetCurrentIndex());
    // An empty palette counts the same as none.
    if (!cell || cell->GetPalette().isEmpty())
        return nullptr;
    return &cell->GetPalette();
}

void CQuenviaView::update()
{
    m_pageStale = true;
    // The list is dropped because the whole page will be composed anyway.
    m_changedCells.clear();
    QWidget::update();
}

void CQuenviaView::updateCell(const CImageCell *cell)
{
    // While the page is stale, cells are not recorded, since everything is redrawn. Duplicates are
    // skipped: two window steps on one cell leave one entry.
    if (!m_pageStale && std::find(m_changedCells.begin(), m_changedCells.end(), cell) == m_changedCells.end())
        m_changedCells.push_back(cell);
    QWidget::update();
}

void CQuenviaView::composePage()
{
    const qreal ratio = devicePixelRatioF();
    // Only a paint asked for by a cell step keeps the rest of the page; any other paint (an expose,
    // a change announced as a whole) composes it all. The magnifier lies over the page wherever it
    // was, so it needs the page under it drawn anew.
    const bool keepsPage = !m_pageStale && !m_changedCells.empty() && !m_magnifier.on &&
                           m_backBuffer.size() == size() * ratio && m_backBuffer.devicePixelRatio() == ratio;
    // Example: a buffer made at 800x600 and ratio 1 for a view now 1000x600 fails the size test,
    // so the whole page is composed.
    if (keepsPage)
        ComposeViewCells(m_backBuffer, imageSet(), size(), m_changedCells);
    else
        ComposeViewPage(m_backBuffer, imageSet(), size(), ratio, m_magnifier);
    // Both flags reset on either path, so the next paint keeps the page unless something is marked
    // again.
    m_pageStale = false;
    m_changedCells.clear();
}

QImage CQuenviaView::pagePicture()
{
    composePage();
    return m_backBuffer;
}

void CQuenviaView::paintEvent(QPaintEvent * /*event*/)
{
    composePage();
    QPainter painter(this);
    painter.drawImage(0, 0, m_backBuffer);
    paintAnnotationNet(painter);
}

QPrinter &CQuenviaView::printer()
{
    // The printer is made once, at high resolution, and kept so that choices made in setup or the
    // print dialog carry to later prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void CQuenviaView::PrintReport(QPrinter &target)
{
    QPainter painter;
    // If the painter cannot start on the printer, nothing is drawn and the window's page is left
    // as it was.
    if (!painter.begin(&target))
        return;
    // Example: a 600-dpi printer gives a scale of 6.25, so a page 4960 device pixels wide becomes
    // 793 units.
    const double scaleX = target.logicalDpiX() / kPrintUnitsPerInch;
    const double scaleY = target.logicalDpiY() / kPrintUnitsPerInch;
    painter.scale(scaleX, scaleY);
    m_printRect = QRect(0, 0, int(target.width() / scaleX), int(target.height() / scaleY));

    CRect area(m_printRect.left(), m_printRect.top(), m_printRect.left() + m_printRect.width(),
               m_printRect.top() + m_printRect.height());
    DrawReportHeader(painter, area, m_reportTexts, reportPrintFont());
    // The images of the visible page go on the report with their overlay text and annotations.
    if (!area.IsRectEmpty())
        imageSet().Draw(painter, area, false, false, false);
    painter.end();

    // Drawing for the page moved the cells into the page's rectangles: give them the window's back.
    ComposeViewPage(m_backBuffer, imageSet(), size(), devicePixelRatioF(), m_magnifier);
    update();
}

void CQuenviaView::OnFilePrint()
{
    QPrintDialog dialog(&printer(), this);
    // The report is a single page, so the dialog offers only page 1.
    dialog.setMinMax(1, 1);
    if (dialog.exec() == QDialog::Accepted)
        PrintReport(printer());
}

void CQuenviaView::OnFilePrintDirect()
{
    PrintReport(printer());
}

void CQuenviaView::OnFilePrintPreview()
{
    QPrintPreviewDialog preview(&printer(), this);
    // The preview asks for its pages each time it needs them; each request runs a full PrintReport
    // on the preview's own printer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) { PrintReport(*target); });
    preview.exec();
}

void CQuenviaView::OnFilePrintSetup()
{
    // Choices made here stay in the shared printer for the following prints.
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}
