/*
 * The document's half of opening and closing images, and the glue between its image set, its view
 * and the thumbnail bar. OnOpenDocument and OpenImage both go through the image set; after a
 * successful add they repaint either the whole frame or only the thumbnails, then refresh the
 * view's window/level panel. The view and the bar are held as guarded pointers, so every step
 * checks them before use. Attaching a bar hands it the set; replacing it or destroying the
 * document takes the set back, so no bar keeps pointing at a set that has gone.
 */
#include "app/QuenviaDoc.h"

#include "app/OpenFailureReport.h"
#include "app/QuenviaView.h"
#include "platform/FileNames.h"
#include "platform/Notifier.h"
#include "shell/CommandIds.h"
#include "shell/ThumbnailBar.h"

namespace {

const char *const kDefaultThumbnailLabel = "缩略图";

} // namespace

CQuenviaDoc::CQuenviaDoc(const GridLayout &layout) : m_imageSet(layout.rows, layout.columns)
{
    // The close command is enabled only while the set holds at least one image.
    onCommand(Cmd::FileClose, [this] { OnFileClose(); });
    onUpdate(Cmd::FileClose, [this](CmdUI &ui) { ui.Enable(m_imageSet.GetCount() > 0); });
}

CQuenviaDoc::~CQuenviaDoc()
{
    // The bar is taken off the set before the images close, so it stops referring to this set
    // before the set empties and goes.
    if (m_thumbnailBar)
        m_thumbnailBar->setImageSet(nullptr);
    m_imageSet.CloseAll();
}

bool CQuenviaDoc::OnNewDocument()
{
    return true;
}

bool CQuenviaDoc::OnOpenDocument(const QString &path)
{
    const std::optional<OpenError> failure = OpenImage(path);
    // One failure is reported as a list of one.
    if (failure)
        reportOpenFailures({*failure});
    return !failure;
}

std::optional<OpenError> CQuenviaDoc::OpenImage(const QString &path)
{
    QString reason;
    if (!m_imageSet.AddFile(fileNameToBytes(path).constData(), &reason))
        return OpenError{path, reason};
    // A cell past the page leaves the page as it was: only the thumbnails gain one, so a long
    // series does not repaint the same page after every file.
    if (isOnPage(m_imageSet.GetCount() - 1)) {
        invalidateFrame();
    } else if (m_thumbnailBar) {
        m_thumbnailBar->canvas()->Redraw(false);
    }
    if (m_view) {
        m_view->UpdateWindowLevelBar();
        m_view->SelectImagePalette(false);
    }
    return std::nullopt;
}

bool CQuenviaDoc::isOnPage(int index) const
{
    const CImageGrid &grid = m_imageSet.GetGrid();
    if (grid.IsAutoLayout())
        return true;
    // A half-open range: first visible 4 and page size 4 cover indices 4 to 7.
    return index >= grid.GetFirstVisible() && index < grid.GetFirstVisible() + grid.GetPageSize();
}

void CQuenviaDoc::OnFileClose()
{
    // Tools are cancelled first, so no half-finished annotation is left on the cell about to
    // close.
    if (m_view)
        m_view->CancelAnnotationTools();
    m_imageSet.CloseImage(-1);
    if (m_imageSet.GetCount() > 0) {
        QString caption;
        // When the caption cannot be read, the label keeps its old text and the user gets an error
        // notice.
        if (m_imageSet.GetCaption(caption))
            SetThumbnailCaption(caption);
        else
            notifyError(QStringLiteral("设置缩略图标签文本失败"));
    } else {
        SetThumbnailCaption(QString());
    }
    invalidateFrame();
    if (m_view)
        m_view->UpdateWindowLevelBar();
    UpdateAllViews();
}

void CQuenviaDoc::SetThumbnailCaption(const QString &text)
{
    if (m_thumbnailBar)
        m_thumbnailBar->SetLabel(text.isEmpty() ? QString::fromUtf8(kDefaultThumbnailLabel) : text);
}

CQuenviaView *CQuenviaDoc::GetActiveView() const
{
    return m_view;
}

void CQuenviaDoc::setView(CQuenviaView *view)
{
    m_view = view;
}

CThumbnailBar *CQuenviaDoc::thumbnailBar() const
{
    return m_thumbnailBar;
}

void CQuenviaDoc::setThumbnailBar(CThumbnailBar *bar)
{
    // Rebinding the same bar does not detach it; only a different bar makes the old one lose the
    // set.
    if (m_thumbnailBar && m_thumbnailBar != bar)
        m_thumbnailBar->setImageSet(nullptr);
    m_thumbnailBar = bar;
    if (bar)
        bar->setImageSet(&m_imageSet);
}

void CQuenviaDoc::UpdateAllViews()
{
    if (m_view)
        m_view->update();
}

void CQuenviaDoc::invalidateFrame()
{
    if (m_view)
        m_view->update();
    if (m_thumbnailBar)
        m_thumbnailBar->canvas()->Redraw(false);
}
