/*
 * Gives each command a fixed integer id, grouped by the menu area it belongs to. Menu actions
 * carry these values as their data. The panel tables name one of them as each button's command.
 * The router looks handlers up by the same numbers. CommandTable reads an action whose data is 0
 * as a separator or popup title, so every id here is nonzero.
 */
#pragma once
// Every command identifier of the program, in one place. Menus, the toolbar, the accelerators and
// the panel buttons all send these numbers; CommandTable.cpp holds their texts and keys, and its
// "handled by" column names the object whose command map serves each one.

namespace Cmd {

// File
constexpr int FileNew = 57600;
// The study-tool panel sends this with the Frame target, so it travels the whole route from view
// to application.
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608;
constexpr int FilePrintPreview = 57609;
constexpr int RecentFile1 = 57616;
// Also sent by the study-tool panel with the Frame target.
constexpr int OpenDicomDir = 32885;
constexpr int GetFromServer = 32824;
constexpr int StoreToServer = 32825;
// The study-tool panel sends this with the View target, so only the view and its document are
// asked.
constexpr int CloseStudy = 32827;
// This command and the next two are the print panel's buttons, all with the Frame target, so they
// take the whole route.
constexpr int AddCurrentToFilm = 32843;
constexpr int AddAllToFilm = 32852;
constexpr int ShowPrintDialog = 32892;
constexpr int AppExit = 57665;

// Edit
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditUndo = 57643;
constexpr int OpenImageCopies = 32841;
// The study-tool panel's button for this command is created hidden.
constexpr int PrintInformation = 32826;

// View: bars and display
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int ViewImageToolBar = 32828;
constexpr int ViewLayoutBar = 32829;
constexpr int ViewCineBar = 32830;
constexpr int ViewRulerBar = 32831;
constexpr int ViewToolBox = 32832;
constexpr int ViewThumbnailBar = 32772;
constexpr int ViewImageInfo = 32769;
constexpr int ViewStatusLine = 32833;
constexpr int ViewBarCaptions = 32834;
constexpr int ViewCustomize = 32770;
constexpr int ViewHistogram = 32874;
constexpr int ViewPatientInfo = 32835;
constexpr int ViewAnnotationInfo = 32836;
constexpr int ViewFullScreen = 32837;
constexpr int NextPane = 57680;
constexpr int PreviousPane = 57681;

// Mouse modes
constexpr int ModeSelect = 32865;
// These mouse modes are checkable push buttons in the image-tool panel's button group. Clicking
// one first clears the measure panel's radios, so only one mode or drawing tool shows as pressed
// across the two panels.
constexpr int ModePan = 32838;
constexpr int ModeZoom = 32839;
constexpr int ModeWindowLevel = 32840;
constexpr int ModeMagnifier = 32854;
// The study-tool panel's button for this command is created disabled.
constexpr int ModeCtValue = 32842;

// Image processing
constexpr int RotateClockwise = 32930;
constexpr int RotateAnticlockwise = 32929;
constexpr int MirrorLeftRight = 32844;
constexpr int MirrorUpDown = 32845;
constexpr int ImageNegative = 32846;
constexpr int ImagePseudoColour = 32847;
constexpr int ImageSmooth = 32848;
constexpr int ImageSharpen = 32850;
constexpr int ImageBlur = 32851;
constexpr int ImageEdgeDetect = 32853;
constexpr int ImageBrightness = 32903;
constexpr int ImageRestore = 32855;
constexpr int ImageFit = 32856;
constexpr int ImageActualSize = 32857;
constexpr int PasteToReport = 32894;

// Display format and navigation
constexpr int LayoutOne = 32858;
// The layout panel shows LayoutOne through LayoutAll as radio buttons in one exclusive group.
// LayoutCustom and the paging commands are plain buttons.
constexpr int LayoutTwo = 32893;
constexpr int LayoutFour = 32859;
constexpr int LayoutNine = 32860;
constexpr int LayoutAll = 32861;
constexpr int LayoutCustom = 32862;
constexpr int PagePrevious = 32863;
constexpr int PageNext = 32864;
constexpr int ImageNext = 32895;
constexpr int ImagePrevious = 32896;
constexpr int SingleImageToggle = 32900;

// Measurement and annotation
constexpr int DrawLine = 32866;
// The measure panel offers the drawing tools as checkable push buttons sent to the view.
// DrawMagicWand has no control in the panel tables.
constexpr int DrawArrow = 32867;
constexpr int DrawRectangle = 32868;
constexpr int DrawRoundRectangle = 32869;
constexpr int DrawEllipse = 32870;
constexpr int DrawPolygon = 32871;
constexpr int DrawMagicWand = 32849;
constexpr int DrawAngle = 32872;
constexpr int DrawText = 32873;
constexpr int DeleteAnnotations = 32875;
constexpr int DeleteAllAnnotations = 32876;

// Cine
constexpr int CinePlay = 32877;
constexpr int CineStop = 32878;
constexpr int CineReverse = 32879;
constexpr int CinePrevious = 32880;
constexpr int CineNext = 32881;
constexpr int CineFirst = 32882;
constexpr int CineLast = 32883;
constexpr int CineSpeed = 32884;

// Window presets
constexpr int WindowManual = 32886;
constexpr int WindowPresetEditor = 32887;
constexpr int WindowLung = 32897;
constexpr int WindowBone = 32898;
constexpr int WindowBrain = 32899;
constexpr int WindowSoftTissue = 32901;
constexpr int WindowMediastinum = 32902;

// Options, tools, help
constexpr int AnnotationFormat = 32888;
constexpr int PatientTextFormat = 32889;
constexpr int MagnifierSettings = 32890;
constexpr int SystemSettings = 32891;
constexpr int UserTools = 32805;
constexpr int AppAbout = 57664;

// Status-bar panes; their texts come from update handlers like a command's state.
constexpr int PaneCtValue = 59141;
constexpr int PaneImageSize = 59142;
constexpr int PaneRowsColumns = 59143;

} // namespace Cmd
