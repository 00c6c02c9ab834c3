/*
 * Holds the program's command catalog and the layouts built on it: the main menu bar, the view's
 * context menu, the toolbar menu and the default toolbar buttons. Layouts name commands only by
 * Cmd id, and findCommand maps an id back to its catalog entry. A layout item can carry its own
 * caption instead of the catalog's. Every table is built once and returned by reference, so
 * callers share the same objects for the life of the program.
 */
#include "shell/CommandCatalog.h"

#include "shell/CommandIds.h"

#include <algorithm>

namespace {

// Each entry has a Cmd id and a menu caption, where "&" marks the mnemonic and a tab precedes the
// shortcut shown at the right. Next comes a second text, mostly two parts split by "\n", then key
// sequences with ";" between alternatives (as in "Ctrl+C;Ctrl+Ins"), a short name or nullptr, a
// flag, and the HandledBy target. Entries marked HandledBy::Nobody, such as OpenDicomDir, are
// still listed in mainMenuLayout.
const std::vector<CommandInfo> g_catalog = {
    {Cmd::FileOpen, "打开(&O)...\tCtrl+O", "打开一个现有图像\n打开图像", "Ctrl+O", "open", false,
     HandledBy::Application},
    {Cmd::OpenDicomDir, "打开DICOMDIR文件", "打开DICOMDIR文件\n打开DICOMDIR", "", nullptr, false, HandledBy::Nobody},
    {Cmd::GetFromServer, "从服务器获得(&G)...", "从服务器获取图像信息\n从服务器获取图像", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::FileSave, "保存(&S)\tCtrl+S", "保存当前图像信息\n保存图像", "Ctrl+S", "save", false, HandledBy::Nobody},
    {Cmd::FileSaveAs, "另存为(&A)...", "当前图像另存为通用图像格式\n图像另存", "", nullptr, false, HandledBy::View},
    {Cmd::StoreToServer, "存入服务器(&E)...", "保存当前图像至服务器\n存入服务器", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::FileClose, "关闭(&C)", "关闭当前图像\n关闭", "", nullptr, false, HandledBy::Document},
    {Cmd::CloseStudy, "关闭检查(L)...", "关闭所有的图像\n全部关闭", "", nullptr, false, HandledBy::View},
    {Cmd::FilePrint, "打印(&P)...\tCtrl+P", "打印当前图像\n打印", "Ctrl+P", "print", false, HandledBy::View},
    {Cmd::AddCurrentToFilm, "添加当前图像到打印机", "添加当前图像到打印机\n添加当前图像到打印机", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::AddAllToFilm, "添加所有图像到打印机", "添加所有图像到打印机\n添加所有图像到打印机", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::ShowPrintDialog, "显示打印对话框", "显示打印对话框\n显示打印对话框", "", nullptr, false, HandledBy::Frame},
    {Cmd::FilePrintPreview, "打印预览(&V)", "显示整页\n打印预览", "", nullptr, false, HandledBy::View},
    {Cmd::FilePrintSetup, "打印设置(&R)...", "改变打印机及打印选项\n打印设置", "", nullptr, false, HandledBy::View},
    {Cmd::RecentFile1, "最近文件", "打开该图像", "", nullptr, false, HandledBy::Application},
    {Cmd::AppExit, "退出(&X)", "退出应用程序；提示保存图像\n退出", "", nullptr, false, HandledBy::Application},
    {Cmd::EditCopy, "复制(&C)\tCtrl+C", "复制被选对象并将其置于剪贴板上\n复制", "Ctrl+C;Ctrl+Ins", "copy", false,
     HandledBy::Nobody},
    {Cmd::OpenImageCopies, "打开图像副本(&M)...", "打开当前图像的多个副本\n打开图像副本", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::PrintInformation, "打印信息(&R)...", "输入打印报告信息\n打印信息", "", nullptr, false, HandledBy::View},
    {Cmd::ViewToolbar, "工具栏(&T)", "显示或隐藏工具栏\n显隐工具栏", "", nullptr, true, HandledBy::Frame},
    {Cmd::ViewImageToolBar, "图像处理栏(&V)", "", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewLayoutBar, "显示格式栏(&D)", "显示或隐藏显示格式栏\n显隐显示格式栏", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::ViewCineBar, "图像播放栏(&P)", "显示或隐藏图像播放栏\n显隐图像播放栏", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewRulerBar, "标尺栏(&R)", "显示或隐藏标尺栏\n显隐标尺栏", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewToolBox, "综合工具栏(&K)", "显示或隐藏综合工具栏\n显隐综合工具栏", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewThumbnailBar, "缩略图(&H)", "显示或隐藏缩略图\n缩略图", "", nullptr, true, HandledBy::Frame},
    {Cmd::ViewImageInfo, "图像信息(&I)", "查看DCM文件信息\nDCM文件信息", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewStatusLine, "状态栏(&S)", "显示或隐藏状态栏\n显隐状态栏", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewBarCaptions, "控制栏标题(&N)", "是否显示控制栏标题\n控制栏标题", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewCustomize, "自定义(&C)...", "自定义工具栏\n自定义", "", nullptr, false, HandledBy::Frame},
    {Cmd::ViewHistogram, "直方图(&H)", "显示图象的直方图\n直方图", "", nullptr, false, HandledBy::Nobody},
    {Cmd::ViewPatientInfo, "显示/隐藏病人信息(&B)", "显示或隐藏Overlay信息\n显隐Overlay信息", "", nullptr, false,
     HandledBy::View},
    {Cmd::ViewAnnotationInfo, "显示/隐藏标注信息(&U)", "显示或隐藏标注信息\n显隐标注信息", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::ViewFullScreen, "全屏显示(&F)\tEsc", "全屏显示\n全屏", "Esc", nullptr, false, HandledBy::Frame},
    {Cmd::ModePan, "平移(&P)", "图像平移\n平移", "", nullptr, true, HandledBy::View},
    {Cmd::ModeZoom, "缩放(&Z)", "图像放大、缩小\n缩放", "", nullptr, false, HandledBy::View},
    {Cmd::ModeWindowLevel, "调窗(&W)", "调节图像的窗宽窗位", "", nullptr, true, HandledBy::View},
    {Cmd::ModeCtValue, "CT值", "测量CT值\nCT值", "", nullptr, true, HandledBy::View},
    {Cmd::RotateClockwise, "顺时针旋转(&R)", "顺时针旋转\n顺时针旋转", "R", nullptr, false, HandledBy::View},
    {Cmd::RotateAnticlockwise, "逆时针旋转(&L)", "逆时针旋转\n逆时针旋转", "L", nullptr, false, HandledBy::View},
    {Cmd::MirrorLeftRight, "左右翻转(&H)", "图像左右水平翻转\n左右翻转", "H", nullptr, false, HandledBy::View},
    {Cmd::MirrorUpDown, "上下翻转(&V)", "图像上下垂直翻转\n上下翻转", "V", nullptr, false, HandledBy::View},
    {Cmd::ImageNegative, "负片(&I)", "显示图像负片\n负片", "Tab", nullptr, false, HandledBy::View},
    {Cmd::ImagePseudoColour, "伪彩(&C)...", "显示图像伪彩\n伪彩", "", nullptr, false, HandledBy::View},
    {Cmd::ImageSmooth, "平滑(&S)", "对图像进行平滑处理\n平滑", "", nullptr, false, HandledBy::View},
    {Cmd::ImageSharpen, "锐化(&S)", "对图像进行锐化处理\n锐化", "", nullptr, false, HandledBy::View},
    {Cmd::ImageBlur, "模糊(&B)", "对图像进行模糊处理\n模糊处理", "", nullptr, false, HandledBy::View},
    {Cmd::ImageEdgeDetect, "边缘检测(&D)", "对图像进行边缘检测\n边缘检测", "", nullptr, false, HandledBy::View},
    {Cmd::ImageBrightness, "亮度(&I)", "对图像进行亮度调整\n亮度调整", "", nullptr, false, HandledBy::View},
    {Cmd::ModeMagnifier, "放大镜(&M)", "放大镜局部放大\n放大镜", "", nullptr, true, HandledBy::View},
    {Cmd::ImageRestore, "恢复原始图像(&O)", "图像恢复为原始值\n恢复原始图像", "", nullptr, false, HandledBy::View},
    {Cmd::ImageFit, "适应尺寸图像(&T)", "图像尺寸适应窗口大小\n适应尺寸图像", "0", nullptr, true, HandledBy::View},
    {Cmd::ImageActualSize, "实际尺寸图像(&A)", "显示图像实际尺寸\n实际尺寸图像", "", nullptr, true, HandledBy::View},
    {Cmd::PasteToReport, "贴图", "", "", nullptr, false, HandledBy::View},
    {Cmd::LayoutOne, "每屏一幅(&O)", "每屏显示一幅图像\n每屏一幅", "1", nullptr, true, HandledBy::View},
    {Cmd::LayoutTwo, "每屏两幅(&T)", "", "2", nullptr, false, HandledBy::View},
    {Cmd::LayoutFour, "每屏四幅(&F)", "每屏显示四幅图像\n每屏四幅", "4", nullptr, false, HandledBy::View},
    {Cmd::LayoutNine, "每屏九幅(&N)", "每屏显示九幅图像\n每屏九幅", "9", nullptr, false, HandledBy::View},
    {Cmd::LayoutAll, "全部显示(&A)", "显示所有图像\n全部显示", "", nullptr, false, HandledBy::View},
    {Cmd::LayoutCustom, "自定义格式(&C)...", "自定义屏幕显示图像数量\n自定义格式", "", nullptr, false, HandledBy::View},
    {Cmd::PagePrevious, "上一页(P)", "显示上一屏图像\n上一页", "PgUp", nullptr, false, HandledBy::View},
    {Cmd::PageNext, "下一页(X)", "显示下一屏图像\n下一页", "PgDown", nullptr, false, HandledBy::View},
    {Cmd::ImageNext, "下一幅", "", "Right", nullptr, false, HandledBy::View},
    {Cmd::ImagePrevious, "上一幅", "", "Left", nullptr, false, HandledBy::View},
    {Cmd::SingleImageToggle, "显示一幅", "", "Return;Enter", nullptr, false, HandledBy::View},
    {Cmd::ModeSelect, "选择(&S)", "图像选择模式\n选择模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawLine, "直线(&L)", "直线标注模式\n直线标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawArrow, "箭头(&A)", "箭头标注模式\n箭头标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawRectangle, "矩形(&R)", "矩形标注模式\n矩形标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawRoundRectangle, "圆角矩形(&O)", "圆角矩形标注模式\n圆角矩形标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawEllipse, "椭圆(&E)", "椭圆标注模式\n椭圆标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawPolygon, "多边形(&P)", "多边形标注模式\n多边形标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawMagicWand, "魔术棒(&M)", "魔术棒\n魔术棒", "", nullptr, false, HandledBy::View},
    {Cmd::DrawAngle, "角度(&N)", "角度标注模式\n角度标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DrawText, "文本(&T)", "文本标注模式\n文本标注模式", "", nullptr, true, HandledBy::View},
    {Cmd::DeleteAnnotations, "删除(&D)", "删除当前图像已选择的标注对象\n删除标注", "", nullptr, false, HandledBy::View},
    {Cmd::DeleteAllAnnotations, "全部删除(&C)", "删除当前图像所有的标注对象\n删除所有标注", "", nullptr, false,
     HandledBy::View},
    {Cmd::CinePlay, "播放(&P)", "幻灯片方式播放图像\n播放图像", "", nullptr, false, HandledBy::View},
    {Cmd::CineStop, "停止(&S)", "停止播放图像\n停止播放", "", nullptr, false, HandledBy::View},
    {Cmd::CineReverse, "倒放(&R)", "图像反向播放\n反向播放", "", nullptr, true, HandledBy::View},
    {Cmd::CinePrevious, "上一帧(&P)\tCtrl+PgUp", "显示上一幅图像\n上一幅图像", "", nullptr, false, HandledBy::View},
    {Cmd::CineNext, "下一帧(&N)\tCtrl+PgDn", "显示下一幅图像\n下一幅图像", "", nullptr, false, HandledBy::View},
    {Cmd::CineFirst, "第一帧(&F)\tCtrl+Home", "显示第一幅图像\n第一幅图像", "", nullptr, false, HandledBy::View},
    {Cmd::CineLast, "最后一帧(&L)\tCtrl+End", "显示最后一幅图像\n最后一幅图像", "", nullptr, false, HandledBy::View},
    {Cmd::CineSpeed, "设置播放速度(&D)...", "设置图像播放速度\n设置图像播放速度", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::WindowManual, "手工调整(&A)...", "手工调整\n手工调整", "", nullptr, false, HandledBy::Nobody},
    {Cmd::WindowPresetEditor, "窗值定义(&D)...", "窗值定义\n窗值定义", "", nullptr, false, HandledBy::View},
    {Cmd::WindowLung, "肺窗(&L)", "标准肺窗\n标准肺窗", "", nullptr, false, HandledBy::Nobody},
    {Cmd::WindowBone, "骨窗(&B)", "标准骨窗\n标准骨窗", "", nullptr, false, HandledBy::Nobody},
    {Cmd::WindowBrain, "脑窗(&R)", "标准脑窗\n标准脑窗", "", nullptr, false, HandledBy::Nobody},
    {Cmd::WindowSoftTissue, "软组织窗(&T)", "软组织窗\n软组织窗", "", nullptr, false, HandledBy::Nobody},
    {Cmd::WindowMediastinum, "纵膈窗(&Z)", "纵膈窗\n纵膈窗", "", nullptr, false, HandledBy::Nobody},
    {Cmd::AnnotationFormat, "设置标注格式(&R)...", "设置标注格式\n设置标注格式", "", nullptr, false, HandledBy::Nobody},
    {Cmd::PatientTextFormat, "设置病人信息格式(&S)...", "设置病人信息格式\n设置病人信息格式", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::MagnifierSettings, "设置放大镜参数(&M)...", "设置放大镜参数\n设置放大镜参数", "", nullptr, false,
     HandledBy::Nobody},
    {Cmd::SystemSettings, "设置系统参数(&O)...", "设置系统参数\n设置系统参数", "", nullptr, false, HandledBy::View},
    {Cmd::UserTools, "&<User-defined tools", "", "", nullptr, false, HandledBy::Nobody},
    {Cmd::AppAbout, "关于(&A)...", "显示程序信息，版本号和版权\n关于", "", "about", false, HandledBy::Application},
    {Cmd::ViewStatusBar, "", "标尺工具条", "", nullptr, true, HandledBy::Frame},
    {Cmd::FileNew, "", "Create a new document\nNew", "Ctrl+N", "new", false, HandledBy::Application},
    {Cmd::EditPaste, "", "Insert Clipboard contents\nPaste", "Ctrl+V;Shift+Ins", "paste", false, HandledBy::Nobody},
    {Cmd::EditUndo, "", "Undo the last action\nUndo", "Alt+Backspace;Ctrl+Z", nullptr, false, HandledBy::Nobody},
    {Cmd::EditCut, "", "Cut the selection and put it on the Clipboard\nCut", "Shift+Del;Ctrl+X", "cut", false,
     HandledBy::Nobody},
    {Cmd::NextPane, "", "Switch to the next window pane\nNext Pane", "F6", nullptr, false, HandledBy::Nobody},
    {Cmd::PreviousPane, "", "Switch back to the previous window pane\nPrevious Pane", "Shift+F6", nullptr, false,
     HandledBy::Nobody},
};

// A plain command item with no children. Its caption stays nullptr unless the layout passes its
// own text, as contextMenuLayout does for CloseStudy and ViewPatientInfo.
MenuEntry item(int id, const char *caption = nullptr)
{
    return MenuEntry{MenuEntry::Command, id, caption, {}};
}

// Separators and popups both carry id 0, so only the kind tells them apart from each other.
MenuEntry separator()
{
    return MenuEntry{MenuEntry::Separator, 0, nullptr, {}};
}

// A submenu: id 0, the title stored as the caption, and the items moved in.
MenuEntry popup(const char *title, std::vector<MenuEntry> items)
{
    return MenuEntry{MenuEntry::Popup, 0, title, std::move(items)};
}

// Built anew on each call, so the main menu's and the context menu's image-processing popups each
// hold their own copy of the four rotate and mirror items.
MenuEntry rotationPopup()
{
    return popup("旋转(&R)", {item(Cmd::RotateClockwise), item(Cmd::RotateAnticlockwise), item(Cmd::MirrorLeftRight),
                              item(Cmd::MirrorUpDown)});
}

} // namespace

// The vector lives at namespace scope, so the reference stays valid for the whole program.
const std::vector<CommandInfo> &commandCatalog()
{
    return g_catalog;
}

// Scans the catalog in order, so the first entry with a matching id wins; nullptr comes back when
// no entry has that id.
const CommandInfo *findCommand(int id)
{
    auto found = std::find_if(g_catalog.begin(), g_catalog.end(), [id](const CommandInfo &c) { return c.id == id; });
    // The pointer addresses an element of the const catalog, which is never resized, so it stays
    // valid for the program's lifetime.
    return found == g_catalog.end() ? nullptr : &*found;
}

const std::vector<MenuEntry> &mainMenuLayout()
{
    using namespace Cmd;
    // A function-local static, built on the first call and kept afterwards; the language
    // guarantees a single initialisation even when callers race. The popups appear in menu-bar
    // order, and separators split each popup into groups. No item passes its own caption, so every
    // text comes from the catalog. The image-processing popup nests rotationPopup after the four
    // mode items.
    static const std::vector<MenuEntry> layout = {
        popup("文件(&F)", {item(FileOpen),       item(OpenDicomDir),    item(GetFromServer),
                           separator(),          item(FileSave),        item(FileSaveAs),
                           item(StoreToServer),  item(FileClose),       item(CloseStudy),
                           separator(),          item(FilePrint),       item(AddCurrentToFilm),
                           item(AddAllToFilm),   item(ShowPrintDialog), item(FilePrintPreview),
                           item(FilePrintSetup), separator(),           item(RecentFile1),
                           separator(),          item(AppExit)}),
        popup("编辑(&E)", {item(EditCopy), item(OpenImageCopies), separator(), item(PrintInformation)}),
        popup("查看(&V)",
              {item(ViewToolbar), item(ViewImageToolBar), item(ViewLayoutBar), item(ViewCineBar), item(ViewRulerBar),
               item(ViewToolBox), item(ViewThumbnailBar), item(ViewImageInfo), item(ViewStatusLine), separator(),
               item(ViewBarCaptions), item(ViewCustomize), separator(), item(ViewHistogram), separator(),
               item(ViewPatientInfo), item(ViewAnnotationInfo), separator(), item(ViewFullScreen)}),
        popup("图像处理(&I)",
              {item(ModePan),         item(ModeZoom),     item(ModeWindowLevel), item(ModeCtValue),
               rotationPopup(),       separator(),        item(ImageNegative),   item(ImagePseudoColour),
               separator(),           item(ImageSmooth),  item(ImageSharpen),    item(ImageBlur),
               item(ImageEdgeDetect), separator(),        item(ImageBrightness), item(ModeMagnifier),
               separator(),           item(ImageRestore), item(ImageFit),        item(ImageActualSize),
               item(PasteToReport)}),
        popup("显示格式(&D)", {item(LayoutOne), item(LayoutTwo), item(LayoutFour), item(LayoutNine), item(LayoutAll),
                               item(LayoutCustom), separator(), item(PagePrevious), item(PageNext), separator(),
                               item(ImageNext), item(ImagePrevious), separator(), item(SingleImageToggle)}),
        popup("测量标注(&R)",
              {item(ModeSelect), item(DrawLine), item(DrawArrow), item(DrawRectangle), item(DrawRoundRectangle),
               item(DrawEllipse), item(DrawPolygon), item(DrawMagicWand), item(DrawAngle), item(DrawText), separator(),
               item(DeleteAnnotations), item(DeleteAllAnnotations)}),
        popup("图像播放(&P)", {item(CinePlay), item(CineStop), item(CineReverse), separator(), item(CinePrevious),
                               item(CineNext), item(CineFirst), item(CineLast), separator(), item(CineSpeed)}),
        popup("窗宽窗位(&W)", {item(WindowManual), item(WindowPresetEditor), separator(), item(WindowLung),
                               item(WindowBone), item(WindowBrain), item(WindowSoftTissue), item(WindowMediastinum)}),
        popup("选项设置(&O)", {item(AnnotationFormat), item(PatientTextFormat), item(MagnifierSettings), separator(),
                               item(SystemSettings)}),
        popup("工具(&T)", {item(UserTools)}),
        popup("帮助(&H)", {item(AppAbout)}),
    };
    // This is a reference to the static, valid after the first call.
    return layout;
}

const MenuEntry &contextMenuLayout()
{
    using namespace Cmd;
    // The root popup's title is "_POPUP_", and its children are the menu entries. Two items
    // override the catalog caption: CloseStudy gets "&E" as its mnemonic, and ViewPatientInfo
    // speaks of Overlay. The nested image-processing popup is shorter than the main menu's: it
    // lacks ModeCtValue, ImageBlur, ImageEdgeDetect, ImageBrightness, ModeMagnifier and
    // PasteToReport, and ModeMagnifier stands at top level instead.
    static const MenuEntry layout = popup(
        "_POPUP_", {item(FileOpen), item(FileClose), item(CloseStudy, "关闭检查(&E)"), item(FileSaveAs), separator(),
                    item(EditCopy), separator(), item(ViewPatientInfo, "显示/隐藏Overlay信息(&B)"), separator(),
                    popup("图像处理(&I)",
                          {item(ModePan), item(ModeZoom), item(ModeWindowLevel), rotationPopup(), separator(),
                           item(ImageNegative), item(ImagePseudoColour), separator(), item(ImageSmooth),
                           item(ImageSharpen), separator(), item(ImageRestore), item(ImageFit), item(ImageActualSize)}),
                    separator(), item(ModeMagnifier), separator(), item(ViewFullScreen)});
    // Built once, like the main menu, and shared by every caller.
    return layout;
}

const MenuEntry &toolbarMenuLayout()
{
    using namespace Cmd;
    // Has the same shape as the context menu: a root titled "DUMMY" holding the bar toggles.
    // ViewStatusBar is used here rather than ViewStatusLine. Because its catalog caption is empty,
    // the layout supplies "状态栏(&S)". ViewLayoutBar and ViewCineBar also get captions of their own.
    // The list ends with a separator after ViewCustomize.
    static const MenuEntry layout =
        popup("DUMMY",
              {item(ViewToolbar), item(ViewImageToolBar), item(ViewLayoutBar, "显示格式栏(&R)"),
               item(ViewCineBar, "图像播放栏(&R)"), item(ViewRulerBar), item(ViewToolBox), item(ViewThumbnailBar),
               item(ViewImageInfo), item(ViewStatusBar, "状态栏(&S)"), separator(), item(ViewCustomize), separator()});
    // This is a static reference, valid for the rest of the program once built.
    return layout;
}

// Returns the default toolbar as a static list of command ids.
const std::vector<int> &defaultToolbarButtons()
{
    using namespace Cmd;
    // The ids are in toolbar order, and the zeros stand between the groups new/open/save,
    // cut/copy/paste, print and about. These eight ids are exactly the catalog entries whose short
    // name is not nullptr ("new", "open", "save", "cut", "copy", "paste", "print", "about").
    static const std::vector<int> buttons = {FileNew,   FileOpen, FileSave,  0, EditCut, EditCopy,
                                             EditPaste, 0,        FilePrint, 0, AppAbout};
    // The vector is built once and shared, so callers must not expect a fresh copy.
    return buttons;
}
