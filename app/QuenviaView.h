#pragma once
// The one view: shows the current page of the document's image set, composed off-screen into a back
// buffer and copied to the window in one piece; draws the magnifier; prints the report page; runs
// the layout, navigation, image and cine commands. The mouse handling builds on the state kept here.

#include "annotate/AnnotationTool.h"
#include "annotate/ToolContext.h"
#include "app/ReportPage.h"
#include "app/ViewPage.h"
#include "image/display/ImageCell.h"
#include "platform/WinTypes.h"
#include "shell/CommandRouter.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRgb>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CImageCell;
class CImageSet;
class CQuenviaDoc;
class CThumbnailBar;
class ProfileSettings;
class QPrinter;
class QTimer;
enum class ReportHandOff;

// What the view reads from the settings when it is made; later changes take effect at the next start.
struct ViewSettings {
    COLORREF patientTextColour = 0; // the SYSCOLOR font colour
    bool applyToAll = false;        // Quenvia/IsApplyAllImage
    int displayCount = 1;           // profile System_Setup/Display_Num, at least 1
    CSize magnifierSize{200, 200};  // Quenvia/MagWidth, MagHeight

    static ViewSettings fromSettings(const ProfileSettings &settings);
};

class CQuenviaView : public QWidget, public CommandTarget, public CToolHost {
    Q_OBJECT
public:
    // Mouse modes.
    enum MouseMode {
        ModeSelect = 1,
        ModeAnnotate = 2,
        ModeMagnifier = 3,
        ModeZoom = 4,
        ModePan = 5,
        ModeWindow = 6,
        ModeCine = 7,
        ModeCtValue = 8
    };
    // Cine modes: undecided, through the frames of the current image, through the images of the set.
    enum CineMode { CineUndecided = 0, CineFrames = 1, CineImages = 2 };

    static constexpr int kDefaultFramesPerSecond = 24;

    // The view registers itself with `doc`, which must outlive it.
    explicit CQuenviaView(CQuenviaDoc *doc, const ViewSettings &settings = ViewSettings(), QWidget *parent = nullptr);
    ~CQuenviaView() override;

    CQuenviaDoc *GetDocument() const { return m_pDoc; }
    CImageSet &imageSet() const;

    // Gives the document the main frame's thumbnail bar and follows clicks on its thumbnails.
    void setThumbnailBar(CThumbnailBar *bar);

    // Painting.
    // Repaints the whole view (no erase); with bThumbnails the thumbnail canvas too.
    void Redraw(bool bFlag, bool bThumbnails);
    // The page changed as a whole: the next paint composes all of it. Every repaint the view or its
    // owners ask for comes here, so a paint never keeps a picture something has changed under.
    void update();
    using QWidget::update;
    // Only `cell` changed since the page was composed (a window or frame step): the next paint
    // draws its part of the page again and keeps the rest.
    void updateCell(const CImageCell *cell);
    // The current cell's palette, or nullptr when the set is empty or the bitmap has none. Screens
    // here are true colour, so nothing needs realising.
    const QVector<QRgb> *SelectImagePalette(bool bBackground);
    // The page as the next paint shows it, composed now.
    QImage pagePicture();

    // Printing.
    // Prints the report page on `printer`: the report form and the visible page of images.
    void PrintReport(QPrinter &printer);
    // The printer the print commands use, with the choices of the last print setup.
    QPrinter &printer();
    void OnFilePrint();        // 57607: print dialog, then one page
    void OnFilePrintDirect();  // 57608: one page on the current printer
    void OnFilePrintPreview(); // 57609
    void OnFilePrintSetup();   // 57606
    ReportTexts &reportTexts() { return m_reportTexts; }
    const QRect &printRect() const { return m_printRect; }

    // Layout, navigation and image commands.
    void OnSetLayout(int nRows, int nColumns); // 0 for either opens the custom format choice
    void OnLayoutCustom();
    void OnNextImage();
    void OnPreviousImage();
    void OnSingleImageToggle();
    void OnCloseStudy();
    void OnTogglePatientInfo();
    void OnPseudoColour();
    void OnRestore();
    // Applies a window to the selected cells (or all, with apply-to-all) and tells the window/level
    // panel. Called by the window drag and by the panel.
    void SetWindowLevel(double fCenter, double fWidth);
    // Brings everything that follows the current image up to date: the document's path name, the
    // thumbnail frames and the window/level panel. False when no panel listens.
    bool UpdateWindowLevelBar();

    // Where the custom format and pseudo-colour commands ask the user; without one they do nothing.
    // The layout chooser gets rows, columns and the automatic flag and answers false on cancel.
    using LayoutChooser = std::function<bool(int &rows, int &columns, bool &showAll)>;
    // The pseudo-colour chooser answers the scheme (1 to 12), or 0 on cancel.
    using SchemeChooser = std::function<int()>;
    void setLayoutChooser(LayoutChooser chooser) { m_chooseLayout = std::move(chooser); }
    void setSchemeChooser(SchemeChooser chooser) { m_chooseScheme = std::move(chooser); }

    // Cine.
    void OnCinePlay();
    void OnCineStop();
    void OnCineReverse() { m_nPlayDirection = m_nPlayDirection ? 0 : 1; }
    void OnCineFirst();
    void OnCineLast();
    void OnCineNext();
    void OnCinePrevious();
    // One tick of the cine timer: the next frame or image, or the previous one when reversed.
    void OnTimer();
    // The cine panel's speed: restarts a running timer at 1000 / fps milliseconds, fps brought into
    // the shared cine speed range.
    void OnSetCineSpeed(int nFramesPerSecond);
    int cineInterval() const;
    bool isCineTimerActive() const;

    // State.
    int mouseMode() const { return m_nMouseMode; }
    void setMouseMode(int mode) { m_nMouseMode = mode; }
    int cineMode() const { return m_nCineMode; }
    int playDirection() const { return m_nPlayDirection; }
    int framesPerSecond() const { return m_nFramesPerSecond; }
    bool applyToAll() const { return m_bApplyAll; }
    void setApplyToAll(bool all) { m_bApplyAll = all; }
    int displayCount() const { return m_nDisplayCount; }
    COLORREF patientTextColour() const { return m_crPatientText; }
    void setPatientTextColour(COLORREF colour) { m_crPatientText = colour; }
    const QFont &patientTextFont() const { return m_fontPatientText; }
    void setPatientTextFont(const QFont &font) { m_fontPatientText = font; }
    // The last CT value measured; none until one is.
    std::optional<int> ctValue() const { return m_nCtValue; }
    // The magnifier, drawn over the page at the last mouse point while on.
    bool magnifierOn() const { return m_magnifier.on; }
    void setMagnifierOn(bool on) { m_magnifier.on = on; }
    float magnifierFactor() const { return m_magnifier.factor; }
    CSize magnifierSize() const { return m_magnifier.size; }
    CPoint lastMousePoint() const { return m_magnifier.point; }
    void setLastMousePoint(CPoint point) { m_magnifier.point = point; }

    // Mouse modes and the annotation tools (QuenviaViewMouse.cpp).
    // Ends whatever an annotation tool is half-way through, on the cell the tools worked on: the
    // view calls it before a mode, shape, cell or layout change, a close or a delete.
    void CancelAnnotationTools();
    // This view's annotation tools and their shape, points and capture.
    CToolContext &AnnotationTools() { return m_tools; }
    const CToolContext &AnnotationTools() const { return m_tools; }
    // The right button's context menu at a screen point, unless a right drag has just set the window.
    void OnContextMenu(const QPoint &globalPos);
    void Repaint() override { update(); }
    void RepaintRect(const CRect &rect) override;
    void SetCursor(Qt::CursorShape shape) override { setCursor(shape); }
    void SetFreehandCursor() override { setCursor(Qt::CrossCursor); }
    bool AskText(QString &text, QFont &font) override;

    // Save As, the report hand-off, the report texts and the status panes (QuenviaViewOutput.cpp).
    void OnFileSaveAs();
    // Renders the current cell into the hand-off file (image path + ".ZARN") and tells the report
    // program, found by the window title in the settings file. What happened; a file that could not
    // be written is reported to the user and nothing is sent. The command reports the other failures.
    ReportHandOff OnPasteToReport();
    void OnPrintInfo();
    void OnSystemSettings();
    void OnWindowPresetEditor();
    QString imageSizePaneText() const;
    QString ctValuePaneText() const;
    // Where the print information, system settings and window-preset commands open their dialogs;
    // without one they do nothing. The report texts editor answers false on cancel.
    using ReportTextsEditor = std::function<bool(ReportTexts &texts)>;
    void setReportTextsEditor(ReportTextsEditor editor) { m_editReportTexts = std::move(editor); }
    void setSystemSettingsRunner(std::function<void()> runner) { m_runSystemSettings = std::move(runner); }
    void setWindowPresetEditor(std::function<void()> editor) { m_editWindowPresets = std::move(editor); }
    // The shared block the hand-off writes ("ReportImage"; tests running side by side give their own).
    void setReportBlockName(const QString &name) { m_reportBlockName = name; }
    // How long the hand-off waits for the report program to handle its message.
    static constexpr int kReportAnswerTimeoutMs = 5000;

signals:
    // The window/level panel follows these: the ranges of its sliders, then their positions.
    void windowLevelRangeChanged(int levelMin, int levelMax, int widthMin, int widthMax);
    void windowLevelChanged(int center, int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    using ToolHandler = void (CAnnotationTool::*)(CAnnotationList &, CAnnotationList &, const MouseInput &);

    // QuenviaViewMouse.cpp
    void attachAnnotationTools();
    void detachAnnotationTools();
    void registerMouseCommands();
    void modeCommand(int id, int mode, const std::function<bool()> &enabled);
    void shapeCommand(int id, int shape);
    void setModeAndShape(int mode, int shape);
    void OnLButtonDown(const QMouseEvent &event);
    void OnLButtonUp(const QMouseEvent &event);
    void OnMouseMove(const QMouseEvent &event);
    void OnLButtonDblClk(const QMouseEvent &event);
    void OnRButtonDown(const CPoint &point);
    // Makes the clicked cell current; false when the click ends there.
    bool selectClickedCell(const QMouseEvent &event);
    void traceAndHandToTool(const QMouseEvent &event);
    // Hands one mouse event to the tool of the current shape with the current cell's lists.
    void handToTool(ToolHandler handler, const QMouseEvent &event, const CFloatPoint *traced = nullptr,
                    int tracedCount = 0);
    // False when the adjustment stopped because the width would not stay above 1.
    bool adjustWindow(const CPoint &point);
    void startMagnifier(const CPoint &point);
    void moveMagnifier(const CPoint &point);
    void endMagnifier();
    void paintAnnotationNet(QPainter &painter) const;
    bool toolsInMouseMode() const { return m_nMouseMode == ModeSelect || m_nMouseMode == ModeAnnotate; }
    CImageCell *currentCell() const;

    // QuenviaViewOutput.cpp
    void registerOutputCommands();
    // True, telling the user, when `path` is a link: writing there would go onto the file it names.
    bool refuseLinkAt(const QString &path);
    // Tells the user why a hand-off to the report program did not arrive.
    void reportHandOffFailure(ReportHandOff result);
    // The shared block the report program is handed images through.
    QString reportBlockName() const;

    void registerPaintingCommands();
    void registerLayoutCommands();
    void registerImageCommands();
    void registerCineCommands();
    bool hasImage() const;
    // Brings the back buffer up to date: the changed cells alone while the rest still holds.
    void composePage();
    bool notPlaying() const { return m_nMouseMode != ModeCine; }
    void setLayout(int nRows, int nColumns);
    // Pages forward (n > 0) or back, bringing the current image onto the page shown.
    void scrollPages(int nPages);
    // Registers an image command that runs `operation` on the set and repaints view and thumbnails.
    void imageCommand(int id, const std::function<bool(CImageSet &)> &operation, bool needsImageAndStill);
    void decideCineMode();
    void startCineTimer(int nFramesPerSecond);
    void stepImage(int nIndex);
    void stepFrame(int nFrame);

    CQuenviaDoc *m_pDoc;
    QPointer<CThumbnailBar> m_thumbnailBar;
    QImage m_backBuffer;
    // The back buffer no longer shows the page, or only these cells of it are out of date.
    bool m_pageStale = true;
    std::vector<const CImageCell *> m_changedCells;
    std::unique_ptr<QPrinter> m_printer;
    QTimer *m_cineTimer = nullptr;
    LayoutChooser m_chooseLayout;
    SchemeChooser m_chooseScheme;

    int m_nFramesPerSecond = kDefaultFramesPerSecond;
    COLORREF m_crPatientText = 0;
    QFont m_fontPatientText = DefaultCellFont();
    bool m_bApplyAll = false;
    int m_nMouseMode = ModeSelect;
    int m_nSavedRows = 1;
    int m_nSavedColumns = 1;
    int m_nSavedFirst = 0;
    int m_nSavedCurrent = 0;
    int m_nDisplayCount = 1;
    std::optional<int> m_nCtValue;
    MagnifierState m_magnifier; // factor, size, on, and the last mouse point
    QRect m_printRect;
    int m_nPlayDirection = 1;
    int m_nCineMode = CineUndecided;
    ReportTexts m_reportTexts;

    // The cell the annotation tools last worked on; only compared with the grid's cells, never
    // followed unless the grid still lists it.
    const CImageCell *m_pToolCell = nullptr;
    // Tools of this view alone: another view draws with its own.
    CToolContext m_tools;
    ReportTextsEditor m_editReportTexts;
    std::function<void()> m_runSystemSettings;
    std::function<void()> m_editWindowPresets;
    QString m_reportBlockName;
};
