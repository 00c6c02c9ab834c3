#pragma once
// The five panels of the panel bar that are grids of command buttons.

#include "shell/CommandPanel.h"

// "图像处理": mouse modes, fit and size, negative, restore, rotations and mirrors.
class CImageToolPanel : public CommandPanel {
    Q_OBJECT
public:
    explicit CImageToolPanel(CommandTable &commands, QWidget *parent = nullptr);
};

// "测量标注": the drawing tools, deleting annotations and the patient text switch.
class CMeasurePanel : public CommandPanel {
    Q_OBJECT
public:
    explicit CMeasurePanel(CommandTable &commands, QWidget *parent = nullptr);
};

// "显示格式": images per page, the custom format and paging.
class CLayoutPanel : public CommandPanel {
    Q_OBJECT
public:
    explicit CLayoutPanel(CommandTable &commands, QWidget *parent = nullptr);
};

// "打印管理": adding images to the film and the film print dialog.
class CPrintPanel : public CommandPanel {
    Q_OBJECT
public:
    explicit CPrintPanel(CommandTable &commands, QWidget *parent = nullptr);
};

// "其它工具": closing the study, opening files, settings, the histogram and the report.
class CStudyToolPanel : public CommandPanel {
    Q_OBJECT
public:
    explicit CStudyToolPanel(CommandTable &commands, QWidget *parent = nullptr);
};

// The panel captions, which are also their keys in the panel bar.
namespace PanelCaption {
inline constexpr char kImageTools[] = "图像处理";
inline constexpr char kWindowLevel[] = "窗宽窗位";
inline constexpr char kMeasure[] = "测量标注";
inline constexpr char kCine[] = "电影播放";
inline constexpr char kLayout[] = "显示格式";
inline constexpr char kPrint[] = "打印管理";
inline constexpr char kStudyTools[] = "其它工具";
} // namespace PanelCaption
