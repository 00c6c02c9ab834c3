#pragma once
// The one document: every open image of the main view, held in one image set. Opening a file adds
// it to the set; images accumulate from one open to the next until a close command removes them.
// The document is never modified, so closing it never asks to save.

#include "image/display/ImageSet.h"
#include "image/formats/OpenError.h"
#include "settings/ProfileSettings.h"
#include "shell/CommandRouter.h"

#include <QPointer>
#include <QString>

#include <optional>

class CQuenviaView;
class CThumbnailBar;

class CQuenviaDoc : public CommandTarget {
public:
    // `layout`: the rows and columns the page starts with (the settings file's DisplayRowNum and
    // DisplayColNum).
    explicit CQuenviaDoc(const GridLayout &layout = GridLayout());
    // Closes every image.
    ~CQuenviaDoc() override;

    // The framework's fresh start; nothing to do. True.
    bool OnNewDocument();
    // Adds the image file at `path` to the set and shows it. A file that does not open is reported
    // in a message box naming it and the reason; false, with the set unchanged.
    bool OnOpenDocument(const QString &path);
    // As OnOpenDocument, but shows nothing: why the file did not open, or nothing when it did.
    std::optional<OpenError> OpenImage(const QString &path);
    // Command 57602: closes the current image and labels the thumbnail bar after the image that is
    // current afterwards ("缩略图" when none is left).
    void OnFileClose();
    // Sets the thumbnail bar's label to `text`, or to "缩略图" when it is empty.
    void SetThumbnailCaption(const QString &text);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }
    const QString &GetPathName() const { return m_strPathName; }
    void SetPathName(const QString &path) { m_strPathName = path; }

    CImageSet &GetImageSet() { return m_imageSet; }
    const CImageSet &GetImageSet() const { return m_imageSet; }

    // The view showing this document (set by the view itself), or nullptr.
    CQuenviaView *GetActiveView() const;
    void setView(CQuenviaView *view);
    // The main frame's thumbnail bar, or nullptr; it is given this document's image set.
    void setThumbnailBar(CThumbnailBar *bar);
    CThumbnailBar *thumbnailBar() const;

    // Repaints the view and the thumbnails.
    void UpdateAllViews();

private:
    // What the whole main window's invalidation repaints: the view and the thumbnail canvas.
    void invalidateFrame();
    // Cell `index` is shown on the view's page.
    bool isOnPage(int index) const;

    CImageSet m_imageSet;
    QPointer<CQuenviaView> m_view;
    QPointer<CThumbnailBar> m_thumbnailBar;
    QString m_strPathName;
    bool m_bModified = false;
};
