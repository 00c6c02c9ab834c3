// The view's layout, navigation and image commands, and keeping the window/level panel in step.
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"

#include "annotate/AnnotationTool.h"
#include "image/display/ImageSet.h"
#include "shell/CommandIds.h"
#include "shell/ThumbnailBar.h"

#include <QFile>
#include <QMetaMethod>

#include <algorithm>
#include <cmath>

namespace {

// Window ranges and window the panel shows without a current image.
constexpr double kNoImageWidthMax = 4095.0;
constexpr double kNoImageWidthMin = 0.0;
constexpr double kNoImageLevelMax = 2047.0;
constexpr double kNoImageLevelMin = -2048.0;
constexpr double kNoImageCenter = -2048.0;
constexpr double kNoImageWidth = 0.0;

// Window values the panel's sliders take. A float or 32-bit image's window can lie beyond what an
// int holds; it is brought inside before the conversion, with room for the slider's own arithmetic.
constexpr double kSliderLimit = 1.0e9;

// NaN becomes 0. Other values are clamped and then truncated toward zero: 3.0e12 becomes
// 1000000000 and -12.7 becomes -12.
int sliderValue(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -kSliderLimit, kSliderLimit));
}

} // namespace

void CQuenviaView::registerLayoutCommands()
{
    struct Layout {
        int id;
        int rows;
        int columns;
    };
    // LayoutAll passes 0 rows and 0 columns, the same pair OnLayoutCustom uses when the user
    // chooses to show all images.
    const Layout layouts[] = {
        {Cmd::LayoutTwo, 1, 2}, {Cmd::LayoutFour, 2, 2}, {Cmd::LayoutNine, 3, 3}, {Cmd::LayoutAll, 0, 0}};
    for (const Layout &layout : layouts)
        onCommand(layout.id, [this, layout] { setLayout(layout.rows, layout.columns); });
    onCommand(Cmd::LayoutOne, [this] { setLayout(1, 1); });
    onUpdate(Cmd::LayoutOne, [this](CmdUI &ui) {
        ui.Enable(notPlaying());
        // LayoutOne is checked only for a fixed one-by-one grid, not for one the auto layout
        // happened to choose.
        ui.SetCheck(imageSet().GetRows() == 1 && imageSet().GetColumns() == 1 && !imageSet().GetGrid().IsAutoLayout());
    });
    onCommand(Cmd::LayoutCustom, [this] { OnLayoutCustom(); });

    const auto imageAndStill = [this](CmdUI &ui) { ui.Enable(hasImage() && notPlaying()); };
    onCommand(Cmd::PagePrevious, [this] { scrollPages(-1); });
    onUpdate(Cmd::PagePrevious, imageAndStill);
    onCommand(Cmd::PageNext, [this] { scrollPages(1); });
    onUpdate(Cmd::PageNext, imageAndStill);
    onCommand(Cmd::ImageNext, [this] { OnNextImage(); });
    onCommand(Cmd::ImagePrevious, [this] { OnPreviousImage(); });
    onCommand(Cmd::SingleImageToggle, [this] { OnSingleImageToggle(); });
    onCommand(Cmd::CloseStudy, [this] { OnCloseStudy(); });
    onCommand(Cmd::ViewPatientInfo, [this] { OnTogglePatientInfo(); });
}

void CQuenviaView::registerImageCommands()
{
    // The third argument says whether to register an enable rule. The rotate, smooth and sharpen
    // commands get none.
    imageCommand(
        Cmd::MirrorLeftRight, [](CImageSet &set) { return set.Mirror(true); }, true);
    imageCommand(
        Cmd::MirrorUpDown, [](CImageSet &set) { return set.Mirror(false); }, true);
    imageCommand(
        Cmd::RotateClockwise, [](CImageSet &set) { return set.Rotate(); }, false);
    // The anticlockwise turn is three clockwise rotations. The && chain stops at the first
    // rotation that returns false.
    imageCommand(
        Cmd::RotateAnticlockwise, [](CImageSet &set) { return set.Rotate() && set.Rotate() && set.Rotate(); }, false);
    imageCommand(
        Cmd::ImageNegative, [](CImageSet &set) { return set.Invert(); }, true);
    imageCommand(
        Cmd::ImageSmooth, [](CImageSet &set) { return set.Smooth(); }, false);
    imageCommand(
        Cmd::ImageSharpen, [](CImageSet &set) { return set.Sharpen(); }, false);

    onCommand(Cmd::ImagePseudoColour, [this] { OnPseudoColour(); });
    onUpdate(Cmd::ImagePseudoColour,
             [this](CmdUI &ui) { ui.Enable(hasImage() && imageSet().IsMonochrome() && notPlaying()); });
    onCommand(Cmd::ImageRestore, [this] { OnRestore(); });
    onUpdate(Cmd::ImageRestore, [this](CmdUI &ui) { ui.Enable(hasImage() && notPlaying()); });

    struct FitCommand {
        int id;
        int mode;
    };
    // Fit uses mode 1 and actual size uses mode 2. The entry checked in the menu is the one whose
    // mode matches GetFitMode.
    for (const FitCommand fit : {FitCommand{Cmd::ImageFit, 1}, FitCommand{Cmd::ImageActualSize, 2}}) {
        onCommand(fit.id, [this, fit] {
            imageSet().SetFitMode(fit.mode);
            Redraw(true, false);
        });
        onUpdate(fit.id, [this, fit](CmdUI &ui) {
            ui.Enable(hasImage() && notPlaying());
            ui.SetCheck(imageSet().GetFitMode() == fit.mode);
        });
    }
    for (int id : {Cmd::DrawMagicWand, Cmd::ImageBlur, Cmd::ImageEdgeDetect, Cmd::ImageBrightness})
        onEmptyCommand(id);
}

void CQuenviaView::imageCommand(int id, const std::function<bool(CImageSet &)> &operation, bool needsImageAndStill)
{
    // The result of the operation is not checked: the cells and thumbnails are redrawn either way.
    onCommand(id, [this, operation] {
        operation(imageSet());
        Redraw(true, true);
    });
    if (needsImageAndStill)
        onUpdate(id, [this](CmdUI &ui) { ui.Enable(hasImage() && notPlaying()); });
}

void CQuenviaView::setLayout(int nRows, int nColumns)
{
    // Tools are cancelled first because the cells they worked on may no longer be shown after the
    // layout changes.
    CancelAnnotationTools();
    imageSet().SetLayout(nRows, nColumns);
    update();
}

void CQuenviaView::scrollPages(int nPages)
{
    CancelAnnotationTools();
    CImageSet &set = imageSet();
    set.ScrollPages(nPages);
    // The commands act on the current image: it must be one the page shows.
    const int first = set.GetFirstVisible();
    const int current = set.GetCurrentIndex();
    // With pages of four cells and image 2 current, scrolling one page gives first = 4 and last =
    // 7, so image 4 becomes current. The window panel is updated only if that selection succeeds.
    if (first >= 0 && (current < first || current > set.GetGrid().GetLastVisible()) && set.SelectImage(first, false))
        UpdateWindowLevelBar();
    Redraw(true, true);
}

void CQuenviaView::OnSetLayout(int nRows, int nColumns)
{
    // Only the low 16 bits of each argument count. A zero in either value opens the custom layout
    // chooser instead.
    const int rows = nRows & 0xFFFF;
    const int columns = nColumns & 0xFFFF;
    if (rows != 0 && columns != 0)
        setLayout(rows, columns);
    else
        OnLayoutCustom();
}

void CQuenviaView::OnLayoutCustom()
{
    // Without a chooser installed, the command does nothing.
    if (!m_chooseLayout)
        return;
    int rows = 0;
    int columns = 0;
    bool showAll = false;
    imageSet().GetLayout(&rows, &columns, &showAll);
    if (!m_chooseLayout(rows, columns, showAll))
        return;
    // Choosing to show all images is passed on as a 0 x 0 layout.
    if (showAll)
        rows = columns = 0;
    setLayout(rows, columns);
}

void CQuenviaView::OnNextImage()
{
    // Unlike the cine steps, stepImage stops at either end and does not wrap.
    stepImage(imageSet().GetCurrentIndex() + 1);
}

void CQuenviaView::OnPreviousImage()
{
    stepImage(imageSet().GetCurrentIndex() - 1);
}

void CQuenviaView::stepImage(int nIndex)
{
    // No wrap at either end.
    if (nIndex < 0 || nIndex >= imageSet().GetCount())
        return;
    CancelAnnotationTools();
    if (!imageSet().SelectImage(nIndex, false))
        return;
    UpdateWindowLevelBar();
    Redraw(true, false);
}

void CQuenviaView::OnSingleImageToggle()
{
    // While the polygon shape is chosen the toggle does nothing, so a double click can belong to
    // the polygon tool.
    if (CAnnotationTool::s_nShape == CAnnotationTool::polygonShape)
        return;
    CancelAnnotationTools();
    CImageSet &set = imageSet();
    const int rows = set.GetRows();
    const int columns = set.GetColumns();
    // A grid of several cells, or an m_nDisplayCount below the column count, is saved and replaced
    // by a single cell. Anything else restores the saved grid.
    if (rows > 1 || m_nDisplayCount < columns) {
        m_nSavedRows = rows;
        m_nSavedColumns = columns;
        m_nSavedFirst = set.GetFirstVisible();
        m_nSavedCurrent = set.GetCurrentIndex();
        int one = 1;
        int alsoOne = 1;
        set.SetLayout(one, alsoOne);
    } else {
        // The saved first image is selected before the layout returns and the saved current one
        // after it, so the current image ends up as it was before the toggle.
        set.SelectImage(m_nSavedFirst, false);
        set.SetLayout(m_nSavedRows, m_nSavedColumns);
        set.SelectImage(m_nSavedCurrent, false);
    }
    Redraw(true, false);
}

void CQuenviaView::OnCloseStudy()
{
    CancelAnnotationTools();
    // All images are closed before the window panel is updated, so the panel then shows the values
    // set up for having no current image.
    imageSet().CloseAll();
    // The report texts belong to the study: the next patient's report starts empty.
    m_reportTexts = ReportTexts();
    m_pDoc->SetThumbnailCaption(QString());
    Redraw(false, true);
    UpdateWindowLevelBar();
    update();
}

void CQuenviaView::OnTogglePatientInfo()
{
    CImageGrid &grid = imageSet().GetGrid();
    // Patient text and annotations are each flipped on their own: if one was shown and the other
    // hidden, they swap.
    grid.SetShowPatientText(!grid.GetShowPatientText());
    grid.SetShowAnnotations(!grid.GetShowAnnotations());
    Redraw(false, false);
}

void CQuenviaView::OnPseudoColour()
{
    // With no scheme chooser installed the scheme is 0, and a scheme of 0 or below leaves the
    // image unchanged.
    const int scheme = m_chooseScheme ? m_chooseScheme() : 0;
    if (scheme <= 0)
        return;
    imageSet().PseudoColour(scheme);
    Redraw(true, true);
}

void CQuenviaView::OnRestore()
{
    // The panel is updated only when the restore succeeds, but the cells and thumbnails are
    // redrawn either way.
    if (imageSet().Restore())
        UpdateWindowLevelBar();
    Redraw(true, true);
}

void CQuenviaView::SetWindowLevel(double fCenter, double fWidth)
{
    // The window goes to every cell when m_bApplyAll is set, otherwise to the selected cells. If
    // the image set refuses it, no signal is sent.
    if (!imageSet().SetWindow(fCenter, fWidth, m_bApplyAll ? CImageSet::AllCells : CImageSet::SelectedCells))
        return;
    // The panel shows what the image took, which the toolkit may have adjusted.
    double center = fCenter;
    double width = fWidth;
    imageSet().GetWindow(&center, &width);
    emit windowLevelChanged(sliderValue(center), sliderValue(width));
}

bool CQuenviaView::UpdateWindowLevelBar()
{
    const OFString path = imageSet().GetCurrentPath();
    // The current image's path becomes the document's path name, decoded with the local 8-bit
    // encoding.
    m_pDoc->SetPathName(QFile::decodeName(QByteArray(path.c_str(), int(path.length()))));
    if (m_thumbnailBar)
        m_thumbnailBar->canvas()->DrawNow();

    // The limits and window are preset with the values for having no image, and the getters fill
    // them in when an image is current.
    double widthMax = kNoImageWidthMax;
    double widthMin = kNoImageWidthMin;
    double levelMax = kNoImageLevelMax;
    double levelMin = kNoImageLevelMin;
    imageSet().GetWindowRange(&widthMax, &widthMin, &levelMax, &levelMin);
    double center = kNoImageCenter;
    double width = kNoImageWidth;
    imageSet().GetWindow(&center, &width);

    // When nothing is connected to windowLevelChanged, the function returns false without sending
    // either signal. The path and thumbnails have already been updated by then.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CQuenviaView::windowLevelChanged)))
        return false;
    // The range goes out as level min, level max, width min, width max, each passed through
    // sliderValue.
    emit windowLevelRangeChanged(sliderValue(levelMin), sliderValue(levelMax), sliderValue(widthMin),
                                 sliderValue(widthMax));
    emit windowLevelChanged(sliderValue(center), sliderValue(width));
    return true;
}
