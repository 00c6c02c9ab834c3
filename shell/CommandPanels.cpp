/*
 * Holds the control tables of the five button panels and their constructors. Each table is a
 * function-local static, built on first use and shared by every later panel of that kind. A
 * constructor passes its table and its panel size in dialog units to CommandPanel. The image-tool
 * and measure panels name each other as partners, so their checkable buttons act as one group
 * across both panels.
 */
#include "shell/CommandPanels.h"

#include "shell/CommandIds.h"

namespace {

using C = PanelControl;

// Control ids only need to be unique within one panel, because button() searches the panel's own
// children. For example, 1044 is 平移 here and 每屏一幅 in the layout table. The 选择 row uses its command
// id 32865 as its control id.
const std::vector<PanelControl> &imageToolControls()
{
    static const std::vector<PanelControl> controls = {
        {-1, C::Picture, "", 3, 9, 113, 40, 0, C::Nothing},
        {-1, C::GroupBox, "常用工具", 1, 59, 117, 89, 0, C::Nothing},
        {32865, C::PushRadio, "选择", 5, 73, 53, 17, Cmd::ModeSelect, C::View},
        {1044, C::PushRadio, "平移", 61, 73, 53, 17, Cmd::ModePan, C::View},
        {1043, C::PushRadio, "调窗", 61, 98, 53, 17, Cmd::ModeWindowLevel, C::View},
        {1045, C::PushRadio, "缩放", 5, 98, 53, 17, Cmd::ModeZoom, C::View},
        {1046, C::PushRadio, "放大镜", 5, 124, 53, 17, Cmd::ModeMagnifier, C::View},
        {1051, C::PushButton, "伪彩编码", 61, 123, 53, 17, Cmd::ImagePseudoColour, C::View},
        {-1, C::GroupBox, "基本操作", 1, 154, 117, 57, 0, C::Nothing},
        {1108, C::PushButton, "适应尺寸", 5, 165, 53, 17, Cmd::ImageFit, C::View},
        {1110, C::PushButton, "原始尺寸", 61, 165, 53, 17, Cmd::ImageActualSize, C::View},
        {1111, C::PushButton, "反白显示", 5, 188, 53, 17, Cmd::ImageNegative, C::View},
        {1116, C::PushButton, "原始图像", 61, 188, 53, 17, Cmd::ImageRestore, C::View},
        {-1, C::GroupBox, "图像旋转", 2, 218, 117, 59, 0, C::Nothing},
        {1112, C::PushButton, "顺时针旋转", 5, 231, 53, 17, Cmd::RotateClockwise, C::View},
        {1113, C::PushButton, "逆时针旋转", 61, 231, 53, 17, Cmd::RotateAnticlockwise, C::View},
        {1114, C::PushButton, "水平镜像", 5, 255, 53, 17, Cmd::MirrorLeftRight, C::View},
        {1115, C::PushButton, "垂直镜像", 61, 255, 53, 17, Cmd::MirrorUpDown, C::View},
    };
    return controls;
}

// The five untitled group boxes each frame one pair of buttons. The eight drawing tools form this
// panel's radio group. In each caption, the letter after & is the button's keyboard mnemonic.
const std::vector<PanelControl> &measureControls()
{
    static const std::vector<PanelControl> controls = {
        {-1, C::GroupBox, "", 3, 6, 116, 29, 0, C::Nothing},
        {-1, C::GroupBox, "", 3, 48, 116, 29, 0, C::Nothing},
        {-1, C::GroupBox, "", 3, 89, 116, 29, 0, C::Nothing},
        {-1, C::GroupBox, "", 3, 130, 116, 29, 0, C::Nothing},
        {-1, C::GroupBox, "", 3, 174, 116, 29, 0, C::Nothing},
        {1095, C::PushRadio, "直线(&L)", 8, 12, 46, 19, Cmd::DrawLine, C::View},
        {1096, C::PushRadio, "圆矩形(&C)", 66, 12, 46, 19, Cmd::DrawRoundRectangle, C::View},
        {1097, C::PushRadio, "矩形(&R)", 8, 54, 46, 19, Cmd::DrawRectangle, C::View},
        {1098, C::PushRadio, "多边形(&P)", 66, 54, 46, 19, Cmd::DrawPolygon, C::View},
        {1099, C::PushRadio, "椭圆(&E)", 8, 96, 46, 19, Cmd::DrawEllipse, C::View},
        {1100, C::PushRadio, "箭头(&A)", 66, 96, 46, 19, Cmd::DrawArrow, C::View},
        {1101, C::PushRadio, "文本(&T)", 8, 137, 46, 19, Cmd::DrawText, C::View},
        {1102, C::PushRadio, "角度(&G)", 66, 137, 46, 19, Cmd::DrawAngle, C::View},
        {1093, C::PushButton, "删除", 8, 182, 46, 19, Cmd::DeleteAnnotations, C::View},
        {1059, C::PushButton, "全删", 66, 182, 46, 19, Cmd::DeleteAllAnnotations, C::View},
        {1131, C::PushButton, "显示病人信息", 29, 218, 73, 22, Cmd::ViewPatientInfo, C::View},
    };
    return controls;
}

// The five per-page choices are radio buttons and so are mutually exclusive. The custom,
// previous-page and next-page buttons stay outside the group.
const std::vector<PanelControl> &layoutControls()
{
    static const std::vector<PanelControl> controls = {
        {-1, C::GroupBox, "图像显示", 10, 11, 106, 117, 0, C::Nothing},
        {1044, C::Radio, "每屏一幅", 32, 24, 71, 10, Cmd::LayoutOne, C::View},
        {1051, C::Radio, "每屏两幅", 32, 44, 76, 10, Cmd::LayoutTwo, C::View},
        {1045, C::Radio, "每屏四幅", 32, 63, 76, 10, Cmd::LayoutFour, C::View},
        {1046, C::Radio, "每屏九幅", 32, 84, 76, 10, Cmd::LayoutNine, C::View},
        {1047, C::Radio, "全部显示", 32, 105, 76, 10, Cmd::LayoutAll, C::View},
        {1048, C::PushButton, "定义", 25, 143, 77, 22, Cmd::LayoutCustom, C::View},
        {1050, C::PushButton, "上页", 25, 180, 77, 22, Cmd::PagePrevious, C::View},
        {1049, C::PushButton, "下页", 25, 217, 77, 22, Cmd::PageNext, C::View},
    };
    return controls;
}

// Every button here uses the Frame target, so its command reaches the frame and the application if
// the view and document leave it unhandled.
const std::vector<PanelControl> &printControls()
{
    static const std::vector<PanelControl> controls = {
        {-1, C::GroupBox, "", 3, 7, 114, 147, 0, C::Nothing},
        {1123, C::PushButton, "添加所有图像", 13, 33, 92, 23, Cmd::AddAllToFilm, C::Frame},
        {1124, C::PushButton, "添加当前选择的图像", 13, 69, 92, 23, Cmd::AddCurrentToFilm, C::Frame},
        {1125, C::PushButton, "显示打印对话框", 13, 106, 92, 23, Cmd::ShowPrintDialog, C::Frame},
    };
    return controls;
}

// The CT value button starts disabled and the report button starts hidden. Both are still created,
// so button(id) can find them and a caller can change their state later.
const std::vector<PanelControl> &studyToolControls()
{
    static const std::vector<PanelControl> controls = {
        {-1, C::GroupBox, "", 4, 3, 103, 286, 0, C::Nothing},
        {1126, C::PushButton, "关闭检查", 13, 20, 84, 24, Cmd::CloseStudy, C::View},
        {1127, C::PushButton, "打开图像", 13, 54, 84, 24, Cmd::FileOpen, C::Frame},
        {1128, C::PushButton, "打开DICOMDIR文件", 13, 88, 84, 24, Cmd::OpenDicomDir, C::Frame},
        {1130, C::PushButton, "系统设置", 13, 122, 84, 24, Cmd::SystemSettings, C::View},
        {1132, C::PushButton, "CT值测量", 13, 156, 84, 24, Cmd::ModeCtValue, C::View, C::Disabled},
        {1133, C::PushButton, "查看直方图", 13, 190, 84, 24, Cmd::ViewHistogram, C::View},
        {1134, C::PushButton, "添加图片到报告", 14, 221, 84, 24, Cmd::PasteToReport, C::View},
        {1129, C::PushButton, "打开简单报告", 14, 252, 84, 24, Cmd::PrintInformation, C::Frame, C::Hidden},
    };
    return controls;
}

} // namespace

// For example, with 平移 checked here, a click on 直线 in the measure panel unchecks 平移 before
// DrawLine reaches the view.
CImageToolPanel::CImageToolPanel(CommandTable &commands, QWidget *parent)
    : CommandPanel(commands, QSize(127, 287), imageToolControls(), parent)
{
    setPartnerPanel(QString::fromUtf8(PanelCaption::kMeasure));
}

CMeasurePanel::CMeasurePanel(CommandTable &commands, QWidget *parent)
    : CommandPanel(commands, QSize(127, 254), measureControls(), parent)
{
    setPartnerPanel(QString::fromUtf8(PanelCaption::kImageTools));
}

// The layout, print and study-tool panels set no partner, so clearPartnerRadios returns at once
// for them.
CLayoutPanel::CLayoutPanel(CommandTable &commands, QWidget *parent)
    : CommandPanel(commands, QSize(128, 298), layoutControls(), parent)
{
}

CPrintPanel::CPrintPanel(CommandTable &commands, QWidget *parent)
    : CommandPanel(commands, QSize(128, 167), printControls(), parent)
{
}

CStudyToolPanel::CStudyToolPanel(CommandTable &commands, QWidget *parent)
    : CommandPanel(commands, QSize(120, 299), studyToolControls(), parent)
{
}
