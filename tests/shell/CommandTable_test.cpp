#include "shell/CommandCatalog.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "tests/shell/RecordingTarget.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The menus as the user sees them: two spaces per popup level, "----" for a separator.
const QStringList kMainMenu = {
    QStringLiteral("文件(&F)"),
    QStringLiteral("  打开(&O)...\tCtrl+O"),
    QStringLiteral("  打开DICOMDIR文件"),
    QStringLiteral("  从服务器获得(&G)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  保存(&S)\tCtrl+S"),
    QStringLiteral("  另存为(&A)..."),
    QStringLiteral("  存入服务器(&E)..."),
    QStringLiteral("  关闭(&C)"),
    QStringLiteral("  关闭检查(L)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  打印(&P)...\tCtrl+P"),
    QStringLiteral("  添加当前图像到打印机"),
    QStringLiteral("  添加所有图像到打印机"),
    QStringLiteral("  显示打印对话框"),
    QStringLiteral("  打印预览(&V)"),
    QStringLiteral("  打印设置(&R)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  最近文件"),
    QStringLiteral("  ----"),
    QStringLiteral("  退出(&X)"),
    QStringLiteral("编辑(&E)"),
    QStringLiteral("  复制(&C)\tCtrl+C"),
    QStringLiteral("  打开图像副本(&M)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  打印信息(&R)..."),
    QStringLiteral("查看(&V)"),
    QStringLiteral("  工具栏(&T)"),
    QStringLiteral("  图像处理栏(&V)"),
    QStringLiteral("  显示格式栏(&D)"),
    QStringLiteral("  图像播放栏(&P)"),
    QStringLiteral("  标尺栏(&R)"),
    QStringLiteral("  综合工具栏(&K)"),
    QStringLiteral("  缩略图(&H)"),
    QStringLiteral("  图像信息(&I)"),
    QStringLiteral("  状态栏(&S)"),
    QStringLiteral("  ----"),
    QStringLiteral("  控制栏标题(&N)"),
    QStringLiteral("  自定义(&C)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  直方图(&H)"),
    QStringLiteral("  ----"),
    QStringLiteral("  显示/隐藏病人信息(&B)"),
    QStringLiteral("  显示/隐藏标注信息(&U)"),
    QStringLiteral("  ----"),
    QStringLiteral("  全屏显示(&F)\tEsc"),
    QStringLiteral("图像处理(&I)"),
    QStringLiteral("  平移(&P)"),
    QStringLiteral("  缩放(&Z)"),
    QStringLiteral("  调窗(&W)"),
    QStringLiteral("  CT值"),
    QStringLiteral("  旋转(&R)"),
    QStringLiteral("    顺时针旋转(&R)"),
    QStringLiteral("    逆时针旋转(&L)"),
    QStringLiteral("    左右翻转(&H)"),
    QStringLiteral("    上下翻转(&V)"),
    QStringLiteral("  ----"),
    QStringLiteral("  负片(&I)"),
    QStringLiteral("  伪彩(&C)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  平滑(&S)"),
    QStringLiteral("  锐化(&S)"),
    QStringLiteral("  模糊(&B)"),
    QStringLiteral("  边缘检测(&D)"),
    QStringLiteral("  ----"),
    QStringLiteral("  亮度(&I)"),
    QStringLiteral("  放大镜(&M)"),
    QStringLiteral("  ----"),
    QStringLiteral("  恢复原始图像(&O)"),
    QStringLiteral("  适应尺寸图像(&T)"),
    QStringLiteral("  实际尺寸图像(&A)"),
    QStringLiteral("  贴图"),
    QStringLiteral("显示格式(&D)"),
    QStringLiteral("  每屏一幅(&O)"),
    QStringLiteral("  每屏两幅(&T)"),
    QStringLiteral("  每屏四幅(&F)"),
    QStringLiteral("  每屏九幅(&N)"),
    QStringLiteral("  全部显示(&A)"),
    QStringLiteral("  自定义格式(&C)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  上一页(P)"),
    QStringLiteral("  下一页(X)"),
    QStringLiteral("  ----"),
    QStringLiteral("  下一幅"),
    QStringLiteral("  上一幅"),
    QStringLiteral("  ----"),
    QStringLiteral("  显示一幅"),
    QStringLiteral("测量标注(&R)"),
    QStringLiteral("  选择(&S)"),
    QStringLiteral("  直线(&L)"),
    QStringLiteral("  箭头(&A)"),
    QStringLiteral("  矩形(&R)"),
    QStringLiteral("  圆角矩形(&O)"),
    QStringLiteral("  椭圆(&E)"),
    QStringLiteral("  多边形(&P)"),
    QStringLiteral("  魔术棒(&M)"),
    QStringLiteral("  角度(&N)"),
    QStringLiteral("  文本(&T)"),
    QStringLiteral("  ----"),
    QStringLiteral("  删除(&D)"),
    QStringLiteral("  全部删除(&C)"),
    QStringLiteral("图像播放(&P)"),
    QStringLiteral("  播放(&P)"),
    QStringLiteral("  停止(&S)"),
    QStringLiteral("  倒放(&R)"),
    QStringLiteral("  ----"),
    QStringLiteral("  上一帧(&P)\tCtrl+PgUp"),
    QStringLiteral("  下一帧(&N)\tCtrl+PgDn"),
    QStringLiteral("  第一帧(&F)\tCtrl+Home"),
    QStringLiteral("  最后一帧(&L)\tCtrl+End"),
    QStringLiteral("  ----"),
    QStringLiteral("  设置播放速度(&D)..."),
    QStringLiteral("窗宽窗位(&W)"),
    QStringLiteral("  手工调整(&A)..."),
    QStringLiteral("  窗值定义(&D)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  肺窗(&L)"),
    QStringLiteral("  骨窗(&B)"),
    QStringLiteral("  脑窗(&R)"),
    QStringLiteral("  软组织窗(&T)"),
    QStringLiteral("  纵膈窗(&Z)"),
    QStringLiteral("选项设置(&O)"),
    QStringLiteral("  设置标注格式(&R)..."),
    QStringLiteral("  设置病人信息格式(&S)..."),
    QStringLiteral("  设置放大镜参数(&M)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  设置系统参数(&O)..."),
    QStringLiteral("工具(&T)"),
    QStringLiteral("  &<User-defined tools"),
    QStringLiteral("帮助(&H)"),
    QStringLiteral("  关于(&A)...")
};

const QStringList kContextMenu = {
    QStringLiteral("打开(&O)...\tCtrl+O"),
    QStringLiteral("关闭(&C)"),
    QStringLiteral("关闭检查(&E)"),
    QStringLiteral("另存为(&A)..."),
    QStringLiteral("----"),
    QStringLiteral("复制(&C)\tCtrl+C"),
    QStringLiteral("----"),
    QStringLiteral("显示/隐藏Overlay信息(&B)"),
    QStringLiteral("----"),
    QStringLiteral("图像处理(&I)"),
    QStringLiteral("  平移(&P)"),
    QStringLiteral("  缩放(&Z)"),
    QStringLiteral("  调窗(&W)"),
    QStringLiteral("  旋转(&R)"),
    QStringLiteral("    顺时针旋转(&R)"),
    QStringLiteral("    逆时针旋转(&L)"),
    QStringLiteral("    左右翻转(&H)"),
    QStringLiteral("    上下翻转(&V)"),
    QStringLiteral("  ----"),
    QStringLiteral("  负片(&I)"),
    QStringLiteral("  伪彩(&C)..."),
    QStringLiteral("  ----"),
    QStringLiteral("  平滑(&S)"),
    QStringLiteral("  锐化(&S)"),
    QStringLiteral("  ----"),
    QStringLiteral("  恢复原始图像(&O)"),
    QStringLiteral("  适应尺寸图像(&T)"),
    QStringLiteral("  实际尺寸图像(&A)"),
    QStringLiteral("----"),
    QStringLiteral("放大镜(&M)"),
    QStringLiteral("----"),
    QStringLiteral("全屏显示(&F)\tEsc")
};

const QStringList kToolbarMenu = {
    QStringLiteral("工具栏(&T)"),
    QStringLiteral("图像处理栏(&V)"),
    QStringLiteral("显示格式栏(&R)"),
    QStringLiteral("图像播放栏(&R)"),
    QStringLiteral("标尺栏(&R)"),
    QStringLiteral("综合工具栏(&K)"),
    QStringLiteral("缩略图(&H)"),
    QStringLiteral("图像信息(&I)"),
    QStringLiteral("状态栏(&S)"),
    QStringLiteral("----"),
    QStringLiteral("自定义(&C)..."),
    QStringLiteral("----")
};

// Status-bar prompt and tooltip of every command, as "prompt\ntooltip".
const std::vector<std::pair<int, const char*>> kPrompts = {
    {57601, "打开一个现有图像\n打开图像"},
    {32885, "打开DICOMDIR文件\n打开DICOMDIR"},
    {32824, "从服务器获取图像信息\n从服务器获取图像"},
    {57603, "保存当前图像信息\n保存图像"},
    {57604, "当前图像另存为通用图像格式\n图像另存"},
    {32825, "保存当前图像至服务器\n存入服务器"},
    {57602, "关闭当前图像\n关闭"},
    {32827, "关闭所有的图像\n全部关闭"},
    {57607, "打印当前图像\n打印"},
    {32843, "添加当前图像到打印机\n添加当前图像到打印机"},
    {32852, "添加所有图像到打印机\n添加所有图像到打印机"},
    {32892, "显示打印对话框\n显示打印对话框"},
    {57609, "显示整页\n打印预览"},
    {57606, "改变打印机及打印选项\n打印设置"},
    {57616, "打开该图像"},
    {57665, "退出应用程序；提示保存图像\n退出"},
    {57634, "复制被选对象并将其置于剪贴板上\n复制"},
    {32841, "打开当前图像的多个副本\n打开图像副本"},
    {32826, "输入打印报告信息\n打印信息"},
    {59392, "显示或隐藏工具栏\n显隐工具栏"},
    {32828, ""},
    {32829, "显示或隐藏显示格式栏\n显隐显示格式栏"},
    {32830, "显示或隐藏图像播放栏\n显隐图像播放栏"},
    {32831, "显示或隐藏标尺栏\n显隐标尺栏"},
    {32832, "显示或隐藏综合工具栏\n显隐综合工具栏"},
    {32772, "显示或隐藏缩略图\n缩略图"},
    {32769, "查看DCM文件信息\nDCM文件信息"},
    {32833, "显示或隐藏状态栏\n显隐状态栏"},
    {32834, "是否显示控制栏标题\n控制栏标题"},
    {32770, "自定义工具栏\n自定义"},
    {32874, "显示图象的直方图\n直方图"},
    {32835, "显示或隐藏Overlay信息\n显隐Overlay信息"},
    {32836, "显示或隐藏标注信息\n显隐标注信息"},
    {32837, "全屏显示\n全屏"},
    {32838, "图像平移\n平移"},
    {32839, "图像放大、缩小\n缩放"},
    {32840, "调节图像的窗宽窗位"},
    {32842, "测量CT值\nCT值"},
    {32930, "顺时针旋转\n顺时针旋转"},
    {32929, "逆时针旋转\n逆时针旋转"},
    {32844, "图像左右水平翻转\n左右翻转"},
    {32845, "图像上下垂直翻转\n上下翻转"},
    {32846, "显示图像负片\n负片"},
    {32847, "显示图像伪彩\n伪彩"},
    {32848, "对图像进行平滑处理\n平滑"},
    {32850, "对图像进行锐化处理\n锐化"},
    {32851, "对图像进行模糊处理\n模糊处理"},
    {32853, "对图像进行边缘检测\n边缘检测"},
    {32903, "对图像进行亮度调整\n亮度调整"},
    {32854, "放大镜局部放大\n放大镜"},
    {32855, "图像恢复为原始值\n恢复原始图像"},
    {32856, "图像尺寸适应窗口大小\n适应尺寸图像"},
    {32857, "显示图像实际尺寸\n实际尺寸图像"},
    {32894, ""},
    {32858, "每屏显示一幅图像\n每屏一幅"},
    {32893, ""},
    {32859, "每屏显示四幅图像\n每屏四幅"},
    {32860, "每屏显示九幅图像\n每屏九幅"},
    {32861, "显示所有图像\n全部显示"},
    {32862, "自定义屏幕显示图像数量\n自定义格式"},
    {32863, "显示上一屏图像\n上一页"},
    {32864, "显示下一屏图像\n下一页"},
    {32895, ""},
    {32896, ""},
    {32900, ""},
    {32865, "图像选择模式\n选择模式"},
    {32866, "直线标注模式\n直线标注模式"},
    {32867, "箭头标注模式\n箭头标注模式"},
    {32868, "矩形标注模式\n矩形标注模式"},
    {32869, "圆角矩形标注模式\n圆角矩形标注模式"},
    {32870, "椭圆标注模式\n椭圆标注模式"},
    {32871, "多边形标注模式\n多边形标注模式"},
    {32849, "魔术棒\n魔术棒"},
    {32872, "角度标注模式\n角度标注模式"},
    {32873, "文本标注模式\n文本标注模式"},
    {32875, "删除当前图像已选择的标注对象\n删除标注"},
    {32876, "删除当前图像所有的标注对象\n删除所有标注"},
    {32877, "幻灯片方式播放图像\n播放图像"},
    {32878, "停止播放图像\n停止播放"},
    {32879, "图像反向播放\n反向播放"},
    {32880, "显示上一幅图像\n上一幅图像"},
    {32881, "显示下一幅图像\n下一幅图像"},
    {32882, "显示第一幅图像\n第一幅图像"},
    {32883, "显示最后一幅图像\n最后一幅图像"},
    {32884, "设置图像播放速度\n设置图像播放速度"},
    {32886, "手工调整\n手工调整"},
    {32887, "窗值定义\n窗值定义"},
    {32897, "标准肺窗\n标准肺窗"},
    {32898, "标准骨窗\n标准骨窗"},
    {32899, "标准脑窗\n标准脑窗"},
    {32901, "软组织窗\n软组织窗"},
    {32902, "纵膈窗\n纵膈窗"},
    {32888, "设置标注格式\n设置标注格式"},
    {32889, "设置病人信息格式\n设置病人信息格式"},
    {32890, "设置放大镜参数\n设置放大镜参数"},
    {32891, "设置系统参数\n设置系统参数"},
    {32805, ""},
    {57664, "显示程序信息，版本号和版权\n关于"},
    {59393, "标尺工具条"},
    {57600, "Create a new document\nNew"},
    {57637, "Insert Clipboard contents\nPaste"},
    {57643, "Undo the last action\nUndo"},
    {57635, "Cut the selection and put it on the Clipboard\nCut"},
    {57680, "Switch to the next window pane\nNext Pane"},
    {57681, "Switch back to the previous window pane\nPrevious Pane"},
};

void outline(const QMenu* menu, int depth, QStringList& lines)
{
    const QString indent(depth * 2, u' ');
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines.append(indent + QStringLiteral("----"));
        } else if (action->menu()) {
            lines.append(indent + action->menu()->title());
            outline(action->menu(), depth + 1, lines);
        } else {
            lines.append(indent + action->text());
        }
    }
}

QStringList outline(const QMenu* menu)
{
    QStringList lines;
    outline(menu, 0, lines);
    return lines;
}

struct Table {
    QStringList log;
    QWidget host;
    CommandRouter router;
    RecordingTarget frame{QStringLiteral("frame"), &log};
    CommandTable table{router, &host};

    Table() { router.setFrame(&frame); }
};

TEST(CommandMenus, MainMenuShowsEveryCaptionAsWritten)
{
    Table t;
    QMenuBar bar;
    t.table.fillMenuBar(&bar);
    QStringList lines;
    for (const QAction* popup : bar.actions()) {
        lines.append(popup->menu()->title());
        outline(popup->menu(), 1, lines);
    }
    EXPECT_EQ(lines, kMainMenu);
}

TEST(CommandMenus, ContextAndToolbarMenusUseTheirOwnCaptions)
{
    Table t;
    EXPECT_EQ(t.table.contextMenu()->title(), QStringLiteral("_POPUP_"));
    EXPECT_EQ(outline(t.table.contextMenu()), kContextMenu);
    EXPECT_EQ(t.table.toolbarMenu()->title(), QStringLiteral("DUMMY"));
    EXPECT_EQ(outline(t.table.toolbarMenu()), kToolbarMenu);
}

TEST(CommandTable, EveryIdHasItsActionWithPromptAndTooltip)
{
    Table t;
    EXPECT_EQ(commandCatalog().size(), kPrompts.size());
    for (const auto& [id, prompt] : kPrompts) {
        SCOPED_TRACE(id);
        QAction* action = t.table.action(id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->data().toInt(), id);
        const QStringList parts = QString::fromUtf8(prompt).split(u'\n');
        EXPECT_EQ(action->statusTip(), parts.value(0));
        if (parts.size() > 1) {
            EXPECT_EQ(action->toolTip(), parts.value(1));
        }
    }
    EXPECT_EQ(t.table.action(12345), nullptr);
}

TEST(CommandTable, AcceleratorsSitOnTheHostWindow)
{
    const std::vector<std::pair<int, QStringList>> accelerators = {
        {Cmd::ImageFit, {"0"}},
        {Cmd::LayoutOne, {"1"}},
        {Cmd::LayoutTwo, {"2"}},
        {Cmd::LayoutFour, {"4"}},
        {Cmd::LayoutNine, {"9"}},
        {Cmd::MirrorLeftRight, {"H"}},
        {Cmd::RotateAnticlockwise, {"L"}},
        {Cmd::RotateClockwise, {"R"}},
        {Cmd::MirrorUpDown, {"V"}},
        {Cmd::ImageNegative, {"Tab"}},
        {Cmd::ViewFullScreen, {"Esc"}},
        {Cmd::SingleImageToggle, {"Return", "Enter"}},
        {Cmd::ImagePrevious, {"Left"}},
        {Cmd::ImageNext, {"Right"}},
        {Cmd::PagePrevious, {"PgUp"}},
        {Cmd::PageNext, {"PgDown"}},
        {Cmd::EditCopy, {"Ctrl+C", "Ctrl+Ins"}},
        {Cmd::FileNew, {"Ctrl+N"}},
        {Cmd::FileOpen, {"Ctrl+O"}},
        {Cmd::FilePrint, {"Ctrl+P"}},
        {Cmd::FileSave, {"Ctrl+S"}},
        {Cmd::EditPaste, {"Ctrl+V", "Shift+Ins"}},
        {Cmd::EditCut, {"Shift+Del", "Ctrl+X"}},
        {Cmd::EditUndo, {"Alt+Backspace", "Ctrl+Z"}},
        {Cmd::NextPane, {"F6"}},
        {Cmd::PreviousPane, {"Shift+F6"}},
    };
    Table t;
    int withKeys = 0;
    for (int id : t.table.ids())
        withKeys += t.table.keysOf(id).isEmpty() ? 0 : 1;
    EXPECT_EQ(withKeys, int(accelerators.size()));

    for (const auto& [id, keys] : accelerators) {
        SCOPED_TRACE(id);
        QStringList actual;
        for (const QKeySequence& key : t.table.keysOf(id))
            actual.append(key.toString(QKeySequence::PortableText));
        EXPECT_EQ(actual, keys);
    }
    qsizetype keyCount = 0;
    for (const auto& accelerator : accelerators)
        keyCount += accelerator.second.size();
    const QList<QShortcut*> shortcuts = t.host.findChildren<QShortcut*>();
    EXPECT_EQ(shortcuts.size(), keyCount);
    for (const QShortcut* shortcut : shortcuts)
        EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
    // Menus show only the key text their captions hold ("负片(&I)" shows no "Tab").
    for (int id : t.table.ids())
        EXPECT_TRUE(t.table.action(id)->shortcuts().isEmpty()) << id;
}

TEST(CommandTable, UpdatePassGreysCommandsWithoutHandler)
{
    Table t;
    t.frame.handle(Cmd::ViewFullScreen);
    t.frame.handleEmpty(Cmd::ImageBlur);
    t.table.updateAll();

    EXPECT_TRUE(t.table.action(Cmd::ViewFullScreen)->isEnabled());
    EXPECT_TRUE(t.table.action(Cmd::ImageBlur)->isEnabled());
    for (int id : {Cmd::FileSave, Cmd::EditPaste, Cmd::EditUndo, Cmd::NextPane, Cmd::WindowLung, Cmd::WindowBone,
                   Cmd::WindowBrain, Cmd::WindowSoftTissue, Cmd::WindowMediastinum, Cmd::UserTools})
        EXPECT_FALSE(t.table.action(id)->isEnabled()) << id;
    for (QAction* copy : t.table.actionsOf(Cmd::CloseStudy))
        EXPECT_FALSE(copy->isEnabled());
}

TEST(CommandTable, UpdateHandlerReachesEveryActionOfTheCommand)
{
    Table t;
    bool visible = true;
    t.frame.handle(Cmd::ViewLayoutBar);
    t.frame.updateWith(Cmd::ViewLayoutBar, [&](CmdUI& ui) {
        ui.Enable(visible);
        ui.SetCheck(visible);
        ui.SetText(visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
    });
    const QList<QAction*> actions = t.table.actionsOf(Cmd::ViewLayoutBar);
    ASSERT_EQ(actions.size(), 2);  // the main menu's and the toolbar menu's, with its own caption

    for (bool state : {true, false}) {
        visible = state;
        t.table.updateAll();
        for (QAction* action : actions) {
            EXPECT_EQ(action->isEnabled(), state);
            EXPECT_TRUE(action->isCheckable());
            EXPECT_EQ(action->isChecked(), state);
            EXPECT_EQ(action->text(), state ? QStringLiteral("shown") : QStringLiteral("hidden"));
        }
    }
}

TEST(CommandTable, RadioStateShowsAsAnExclusiveGroupThatCanBeCleared)
{
    Table t;
    bool on = true;
    t.frame.handle(Cmd::LayoutTwo);
    t.frame.updateWith(Cmd::LayoutTwo, [&](CmdUI& ui) { ui.SetRadio(on); });
    t.table.updateAll();
    QAction* action = t.table.action(Cmd::LayoutTwo);
    ASSERT_NE(action->actionGroup(), nullptr);
    EXPECT_TRUE(action->actionGroup()->isExclusive());
    EXPECT_TRUE(action->isChecked());
    on = false;
    t.table.updateAll();
    EXPECT_FALSE(action->isChecked());
}

TEST(CommandTable, TriggerRunsTheRouteAndTheHandlersDecideTheCheckMark)
{
    Table t;
    bool checked = false;
    t.frame.handle(Cmd::CineReverse);
    t.frame.updateWith(Cmd::CineReverse, [&](CmdUI& ui) { ui.SetCheck(checked); });
    t.table.updateAll();
    QAction* action = t.table.action(Cmd::CineReverse);

    action->trigger();  // Qt flips the mark; the handler did not change the state
    EXPECT_EQ(t.log, QStringList{QStringLiteral("frame:32879")});
    EXPECT_FALSE(action->isChecked());

    checked = true;
    action->trigger();
    EXPECT_TRUE(action->isChecked());
}

TEST(CommandTable, CopyWithOwnCaptionSendsTheSameCommand)
{
    Table t;
    t.frame.handle(Cmd::ViewPatientInfo);
    QAction* contextCopy = t.table.actionsOf(Cmd::ViewPatientInfo).value(1);
    ASSERT_NE(contextCopy, nullptr);
    EXPECT_EQ(contextCopy->text(), QStringLiteral("显示/隐藏Overlay信息(&B)"));
    contextCopy->trigger();
    t.table.action(Cmd::ViewPatientInfo)->trigger();
    EXPECT_EQ(t.log, (QStringList{QStringLiteral("frame:32835"), QStringLiteral("frame:32835")}));
}

TEST(CommandTable, OpeningAMenuAsksItsUpdateHandlers)
{
    Table t;
    int asked = 0;
    t.frame.updateWith(Cmd::ViewToolbar, [&](CmdUI& ui) {
        ++asked;
        ui.SetCheck(true);
    });
    QMenu* menu = t.table.toolbarMenu();
    menu->popup(QPoint(10, 10));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(t.table.action(Cmd::ViewToolbar)->isChecked());
    menu->hide();
}

}  // namespace
