#include "app/QuenviaDoc.h"

#include "app/QuenviaView.h"
#include "image/files/OpenFile.h"
#include "platform/FileNames.h"
#include "platform/Notifier.h"
#include "shell/CommandIds.h"
#include "shell/ThumbnailBar.h"


namespace {

const char *const kDefaultThumbnailLabel = "缩略图";

} // namespace

CQuenviaDoc::CQuenviaDoc(const GridLayout &layout) : m_imageSet(layout.rows, layout.columns)
{
    onCommand(Cmd::FileClose, [this] { OnFileClose(); });
    onUpdate(Cmd::FileClose, [this](CmdUI &ui) { ui.Enable(m_imageSet.GetCount() > 0); });
}

CQuenviaDoc::~CQuenviaDoc()
{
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
    // Opened without waiting: a FIFO or device under the name is refused, never waited on.
    const QByteArray name = fileNameToBytes(path);
    const OpenFile file(name.constData());
    if (!file.IsOpen()) {
        notifyError(QStringLiteral("Cannot open the file %1.\n%2").arg(path, QString::fromStdString(file.Failure())));
        return false;
    }
    if (!m_imageSet.AddFile(name.constData()))
        return false;
    invalidateFrame();
    if (m_view) {
        m_view->UpdateWindowLevelBar();
        m_view->SelectImagePalette(false);
    }
    UpdateAllViews();
    return true;
}

void CQuenviaDoc::OnFileClose()
{
    if (m_view)
        m_view->CancelAnnotationTools();
    m_imageSet.CloseImage(-1);
    if (m_imageSet.GetCount() > 0) {
        QString caption;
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
