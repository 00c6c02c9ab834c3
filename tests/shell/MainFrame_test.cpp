/*
 * Exercises the main frame as a shown, active window. The tests cover its start-up menus, toolbar
 * and panes, command routing between the view, the frame and the application, accelerators with
 * the menu bar hidden, full-screen toggling, bar commands, pane texts, the customize dialog, and
 * saving and restoring the bars. RecordingTarget handlers append "target:id" lines to one shared
 * log, so a test can see which target ran a command and in what order. Each test registers
 * handlers and then calls updateCommandStates so the actions reflect them; keys go to the focused
 * view or panel edit, and the frame's shortcuts decide who gets them.
 */
#include "shell/CommandCatalog.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ToolbarCustomizeDlg.h"
#include "tests/shell/RecordingTarget.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Renders the icon at 16 by 15 and reports whether any pixel is not fully transparent, so an icon
// that loaded nothing fails the check.
bool drawsSomething(const QIcon &icon)
{
    const QImage picture = icon.pixmap(QSize(16, 15)).toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0)
                return true;
    return false;
}

// A frame with a view, a panel bar holding an edit field, and a thumbnail bar, shown and active.
class FrameTest : public ::testing::Test {
protected:
    // The frame is shown and made active, and the view is focused, before any test sends keys,
    // because window shortcuts fire only in the active window. updateCommandStates runs last, so
    // actions start from whatever handlers exist at that point.
    void SetUp() override
    {
        view = new QWidget;
        view->setFocusPolicy(Qt::StrongFocus);
        frame.setView(view, &viewCommands);
        frame.router().setApplication(&appCommands);

        panelBar = new QWidget;
        panelEdit = new QLineEdit(panelBar);
        // A layout constructed with panelBar as parent installs itself on it, so layout() returns
        // it on the next line.
        new QVBoxLayout(panelBar);
        panelBar->layout()->addWidget(panelEdit);
        frame.setPanelBar(panelBar);

        thumbnails = new QDockWidget(QStringLiteral("缩略图"));
        frame.setThumbnailBar(thumbnails);

        frame.resize(800, 600);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        view->setFocus();
        frame.updateCommandStates();
    }

    // Declared before the targets that write to it, so it is built before them and destroyed after
    // them.
    QStringList log;
    RecordingTarget viewCommands{QStringLiteral("view"), &log};
    RecordingTarget appCommands{QStringLiteral("application"), &log};
    CMainFrame frame;
    QWidget *view = nullptr;
    QWidget *panelBar = nullptr;
    QLineEdit *panelEdit = nullptr;
    QDockWidget *thumbnails = nullptr;
};

TEST_F(FrameTest, StartsWithHiddenMenuBarHiddenToolbarAndTheStatusPanes)
{
    EXPECT_FALSE(frame.menuBar()->isVisible());
    // Eleven top-level menus exist even though the bar itself is hidden.
    EXPECT_EQ(frame.menuBar()->actions().size(), 11);
    EXPECT_FALSE(frame.toolbar()->isVisible());
    EXPECT_EQ(frame.toolbar()->windowTitle(), QStringLiteral("Standard"));
    // Zeros stand for separators: three of them split the buttons into four groups.
    const std::vector<int> standard = {Cmd::FileNew,   Cmd::FileOpen,
                                       Cmd::FileSave,  0,
                                       Cmd::EditCut,   Cmd::EditCopy,
                                       Cmd::EditPaste, 0,
                                       Cmd::FilePrint, 0,
                                       Cmd::AppAbout};
    EXPECT_EQ(frame.toolbarButtons(), standard);
    for (QAction *button : frame.toolbar()->actions()) {
        if (!button->isSeparator()) {
            EXPECT_TRUE(drawsSomething(button->icon())) << button->data().toInt();
        }
    }
    EXPECT_TRUE(frame.statusBar()->isVisible());
    // Before any update handler has run, the rows/columns pane holds fixed padded text.
    EXPECT_EQ(frame.paneText(Cmd::PaneRowsColumns), QStringLiteral("行：      列：         "));
    EXPECT_EQ(CMainFrame::mainFrame(), &frame);
}

TEST_F(FrameTest, FrameServesExactlyTheCommandsTheCatalogGivesIt)
{
    for (const CommandInfo &info : commandCatalog()) {
        // For every catalog entry, the frame must be the routing step exactly when the catalog
        // names the frame as handler. An extra frame handler or a missing one fails the test.
        const bool served = frame.router().handlerOf(info.id) == CommandRouter::Step::Frame;
        EXPECT_EQ(served, info.handledBy == HandledBy::Frame) << info.id;
    }
}

TEST_F(FrameTest, AcceleratorsWorkWithTheMenuBarHidden)
{
    viewCommands.handle(Cmd::ImageNegative);
    viewCommands.handle(Cmd::SingleImageToggle);
    viewCommands.handle(Cmd::ImageNext);
    viewCommands.handle(Cmd::MirrorLeftRight);
    appCommands.handle(Cmd::FileOpen);
    // Handlers added after SetUp take effect on the actions only after another update pass.
    frame.updateCommandStates();

    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_H);
    QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
    // Each key press adds one line, in press order. Ctrl+O reaches the application target and the
    // other keys reach the view.
    EXPECT_EQ(log, (QStringList{"view:32846", "view:32900", "view:32895", "view:32844", "application:57601"}));
}

TEST_F(FrameTest, AcceleratorAsksTheUpdateHandlerWhenPressed)
{
    bool playing = true;
    viewCommands.handle(Cmd::ImageNegative);
    // The handler reads playing by reference, so its answer changes as soon as the variable does.
    viewCommands.updateWith(Cmd::ImageNegative, [&](CmdUI &ui) { ui.Enable(!playing); });
    frame.updateCommandStates();
    EXPECT_FALSE(frame.commands().action(Cmd::ImageNegative)->isEnabled());

    QTest::keyClick(view, Qt::Key_Tab);
    // The first Tab is dropped because the handler still answers "disabled".
    EXPECT_TRUE(log.isEmpty());
    playing = false; // no update pass in between
    QTest::keyClick(view, Qt::Key_Tab);
    // No update pass has run since playing changed, so the accelerator must ask the update handler
    // at key time rather than trust the action's stored enabled state.
    EXPECT_EQ(log, QStringList{"view:32846"});
}

TEST_F(FrameTest, AcceleratorsOfCommandsWithoutHandlerDoNothing)
{
    // No target handles these keys' commands, so nothing is logged and their actions stay
    // disabled.
    for (auto [key, modifiers] : {std::pair{Qt::Key_S, Qt::ControlModifier}, std::pair{Qt::Key_V, Qt::ControlModifier},
                                  std::pair{Qt::Key_Z, Qt::ControlModifier}, std::pair{Qt::Key_F6, Qt::NoModifier}})
        QTest::keyClick(view, key, modifiers);
    EXPECT_TRUE(log.isEmpty());
    for (int id : {Cmd::FileSave, Cmd::EditPaste, Cmd::EditUndo, Cmd::NextPane})
        EXPECT_FALSE(frame.commands().action(id)->isEnabled()) << id;
}

TEST_F(FrameTest, PlainKeysStayInsideThePanelBar)
{
    viewCommands.handle(Cmd::ImageNegative);
    viewCommands.handle(Cmd::MirrorLeftRight);
    appCommands.handle(Cmd::FileOpen);
    frame.updateCommandStates();
    panelEdit->setFocus();

    // Inside the edit, a plain letter and Tab stay with the field. The H becomes its text, and
    // neither key triggers a command.
    QTest::keyClick(panelEdit, Qt::Key_H);
    QTest::keyClick(panelEdit, Qt::Key_Tab);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(panelEdit->text(), QStringLiteral("h"));

    // A key with Ctrl still works as an accelerator from inside the panel bar.
    QTest::keyClick(panelEdit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(log, QStringList{"application:57601"});
}

TEST_F(FrameTest, EscTwiceLeavesFullScreenWithTheBarsShown)
{
    // The same key toggles full screen, so two presses return to the start state with all three
    // bars visible again.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(frame.isFullScreenMode());
    EXPECT_TRUE(frame.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(panelBar->isVisible());
    EXPECT_FALSE(thumbnails->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(frame.isFullScreenMode());
    EXPECT_FALSE(frame.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(panelBar->isVisible());
    EXPECT_TRUE(thumbnails->isVisible());
    EXPECT_TRUE(frame.statusBar()->isVisible());
}

TEST_F(FrameTest, ViewHandlerWinsOverTheFrame)
{
    viewCommands.handle(Cmd::ViewFullScreen);
    frame.updateCommandStates();
    // The view handles the full-screen command, so routing stops there and the frame's own
    // full-screen mode is never entered.
    frame.commands().action(Cmd::ViewFullScreen)->trigger();
    EXPECT_EQ(log, QStringList{"view:32837"});
    EXPECT_FALSE(frame.isFullScreenMode());
}

TEST_F(FrameTest, BarCommandsToggleTheirBarsAndCheckMarks)
{
    struct Case {
        int id;
        QWidget *bar;
        bool visibleAtStart;
    };
    // The toolbar starts hidden and the other two bars start shown. Each bar is toggled twice,
    // checking visibility and check mark after each press, and ends as it began.
    for (const Case &c : {Case{Cmd::ViewThumbnailBar, thumbnails, true}, Case{Cmd::ViewToolbar, frame.toolbar(), false},
                          Case{Cmd::ViewStatusBar, frame.statusBar(), true}}) {
        SCOPED_TRACE(c.id);
        QAction *action = frame.commands().action(c.id);
        EXPECT_EQ(action->isChecked(), c.visibleAtStart);
        for (bool visible : {!c.visibleAtStart, c.visibleAtStart}) {
            action->trigger();
            EXPECT_EQ(c.bar->isVisible(), visible);
            EXPECT_EQ(action->isChecked(), visible);
        }
    }
}

TEST_F(FrameTest, ToolbarMenuShowsTheHiddenToolbar)
{
    // value(0) gives null instead of failing when the menu is empty, so the assertion below
    // catches that case.
    QAction *toolbarItem = frame.commands().toolbarMenu()->actions().value(0);
    ASSERT_NE(toolbarItem, nullptr);
    EXPECT_EQ(toolbarItem->text(), QStringLiteral("工具栏(&T)"));
    toolbarItem->trigger();
    EXPECT_TRUE(frame.toolbar()->isVisible());
}

TEST_F(FrameTest, RightClickOnTheToolbarOpensTheToolbarMenu)
{
    frame.toolbar()->show();
    // Sent straight to the toolbar with both local and global positions, so the menu opens without
    // a real mouse.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), frame.toolbar()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(frame.toolbar(), &event);
    EXPECT_TRUE(frame.commands().toolbarMenu()->isVisible());
    // Hidden again so the open popup does not carry over into later tests.
    frame.commands().toolbarMenu()->hide();
}

TEST_F(FrameTest, PaneTextsComeFromUpdateHandlers)
{
    viewCommands.updateWith(Cmd::PaneImageSize, [](CmdUI &ui) {
        ui.Enable(true);
        ui.SetText(QStringLiteral("图像尺寸：0 * 0 * 0，放大比例：1.000"));
    });
    viewCommands.updateWith(Cmd::PaneCtValue, [](CmdUI &ui) { ui.Enable(false); });
    frame.updateCommandStates();
    EXPECT_EQ(frame.paneText(Cmd::PaneImageSize), QStringLiteral("图像尺寸：0 * 0 * 0，放大比例：1.000"));
    // A pane with no update handler keeps its initial text.
    EXPECT_EQ(frame.paneText(Cmd::PaneRowsColumns), QStringLiteral("行：      列：         "));
}

TEST_F(FrameTest, PrintDialogCommandUsesThePluggedOpener)
{
    // With no opener set, triggering must do nothing and must not fail.
    frame.commands().action(Cmd::ShowPrintDialog)->trigger(); // nothing plugged: nothing happens
    int opened = 0;
    frame.setFilmPrintDialogOpener([&] { ++opened; });
    frame.commands().action(Cmd::ShowPrintDialog)->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(FrameTest, CustomizeOpensAModelessDialogWhoseChoiceReachesTheToolbar)
{
    frame.commands().action(Cmd::ViewCustomize)->trigger();
    // findChild finds the dialog because it is created as a child of the frame.
    auto *dialog = frame.findChild<CToolbarCustomizeDlg *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("自定义"));

    QListWidget *list = dialog->commandList();
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const int id = item->data(Qt::UserRole).toInt();
        // Unchecking cut, copy and paste removes them, and checking full screen appends it after
        // the existing buttons.
        if (id == Cmd::EditCut || id == Cmd::EditCopy || id == Cmd::EditPaste)
            item->setCheckState(Qt::Unchecked);
        if (id == Cmd::ViewFullScreen) {
            EXPECT_EQ(item->text(), QStringLiteral("全屏显示(F)"));
            item->setCheckState(Qt::Checked);
        }
    }
    // With cut, copy and paste gone, the two separators around them collapse into one: New, Open,
    // Save, separator, Print, separator, About, then full screen at the end.
    const std::vector<int> expected = {Cmd::FileNew,  Cmd::FileOpen,      Cmd::FileSave, 0, Cmd::FilePrint, 0,
                                       Cmd::AppAbout, Cmd::ViewFullScreen};
    EXPECT_EQ(dialog->chosenButtons(frame.toolbarButtons()), expected);
    dialog->accept();
}

TEST_F(FrameTest, BarStateSurvivesSaveAndRestore)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("state.ini")), QSettings::IniFormat);
    const std::vector<int> buttons = {Cmd::FileOpen, 0, Cmd::ImageFit};
    frame.setToolbarButtons(buttons);
    frame.toolbar()->show();
    // Saved while the toolbar is shown, so its visibility is part of the saved state.
    frame.saveBarState(settings);

    CMainFrame other;
    other.restoreBarState(settings);
    EXPECT_EQ(other.toolbarButtons(), buttons);
    // isVisibleTo, because other is never shown; isVisible would be false even with the toolbar
    // set to show.
    EXPECT_TRUE(other.toolbar()->isVisibleTo(&other));
}

} // namespace
