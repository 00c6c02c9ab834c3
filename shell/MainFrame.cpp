/*
 * Builds the main window around a CommandRouter and a CommandTable. The constructor fills the
 * hidden menu bar, the toolbar and the status panes from the table, lays the panel bar and the
 * view side by side in the client area, and registers the frame's own command and update handlers.
 * The toolbar and the panes are refreshed from the router's update handlers on a 250 ms timer and
 * after every executed command. The toolbar buttons and the bar layout are saved to and restored
 * from one QSettings group.
 */
#include "shell/MainFrame.h"

#include "shell/CinePanel.h"
#include "shell/CommandIds.h"
#include "shell/CommandPanels.h"
#include "shell/CommandTable.h"
#include "shell/PanelBar.h"
#include "shell/PlainKeyGuard.h"
#include "shell/ToolbarCustomizeDlg.h"
#include "shell/WindowLevelPanel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

// This is set by the newest frame's constructor and cleared only by that frame's destructor, so
// destroying an older frame leaves the newer one registered.
CMainFrame *g_mainFrame = nullptr;

// How often toolbar buttons and status panes ask their update handlers.
constexpr int kIdleUpdateMs = 250;

const char *const kSettingsGroup = "Settings";

} // namespace

CMainFrame::CMainFrame(QWidget *parent) : QMainWindow(parent)
{
    initShellResources();
    g_mainFrame = this;
    // The router learns its frame before the table is built over it. The table must exist before
    // the toolbar and the panels, which take their actions from it.
    m_router.setFrame(this);
    m_commands = new CommandTable(m_router, this);
    connect(m_commands, &CommandTable::commandExecuted, this, &CMainFrame::updateToolbarAndPanes);

    m_commands->fillMenuBar(menuBar());
    // The menu bar is hidden from the start; keys still work because the table's accelerators are
    // shortcuts of the frame, not of the menu bar.
    menuBar()->hide();
    createToolbar();
    createStatusPanes();

    auto *client = new QWidget(this);
    m_clientLayout = new QHBoxLayout(client);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    setCentralWidget(client);
    // This needs the client layout and the toolbar made above: setPanelBar inserts into the
    // layout, and SetFrameBars reads the toolbar.
    createPanelBar();

    registerCommands();

    m_idleTimer = new QTimer(this);
    connect(m_idleTimer, &QTimer::timeout, this, &CMainFrame::updateToolbarAndPanes);
    m_idleTimer->start(kIdleUpdateMs);
    updateCommandStates();
}

CMainFrame::~CMainFrame()
{
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

CMainFrame *CMainFrame::mainFrame()
{
    return g_mainFrame;
}

void CMainFrame::createToolbar()
{
    m_toolbar = new QToolBar(QStringLiteral("Standard"), this);
    m_toolbar->setObjectName(QStringLiteral("Standard"));
    m_toolbar->setIconSize(QSize(16, 15));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    setToolbarButtons(defaultToolbarButtons());
    m_toolbar->hide();
}

void CMainFrame::createPanelBar()
{
    auto *bar = new CPanelBar;
    bar->SetFrameBars(m_toolbar, statusBar());
    const QPixmap noBitmap;
    CommandTable &commands = *m_commands;
    bar->AddPanel(QString::fromUtf8(PanelCaption::kImageTools), noBitmap, new CImageToolPanel(commands));
    bar->AddPanel(QString::fromUtf8(PanelCaption::kWindowLevel), noBitmap, new CWindowLevelPanel(commands));
    bar->AddPanel(QString::fromUtf8(PanelCaption::kMeasure), noBitmap, new CMeasurePanel(commands));
    bar->AddPanel(QString::fromUtf8(PanelCaption::kCine), noBitmap, new CCinePanel(commands));
    bar->AddPanel(QString::fromUtf8(PanelCaption::kLayout), noBitmap, new CLayoutPanel(commands));
    bar->AddPanel(QString::fromUtf8(PanelCaption::kPrint), noBitmap, new CPrintPanel(commands));
    bar->AddPanel(QString::fromUtf8(PanelCaption::kStudyTools), noBitmap, new CStudyToolPanel(commands));
    bar->ExpandPanel(QString::fromUtf8(PanelCaption::kImageTools), true);
    setPanelBar(bar);
}

CPanelBar *CMainFrame::panels() const
{
    return qobject_cast<CPanelBar *>(m_panelBar);
}

void CMainFrame::createStatusPanes()
{
    struct Pane {
        int id;
        const char *text;
        int minimumWidth;
    };
    const Pane panes[] = {
        {Cmd::PaneCtValue, "", 80}, {Cmd::PaneImageSize, "", 0}, {Cmd::PaneRowsColumns, "行：      列：         ", 0}};
    for (const Pane &pane : panes) {
        auto *label = new QLabel(QString::fromUtf8(pane.text), statusBar());
        label->setMinimumWidth(pane.minimumWidth);
        statusBar()->addPermanentWidget(label);
        m_panes[pane.id] = label;
    }
    statusBar()->show();
}

void CMainFrame::registerCommands()
{
    onCommand(Cmd::ViewFullScreen, [this] { OnViewFullScreen(); });
    onCommand(Cmd::ViewCustomize, [this] { OnViewCustomize(); });
    onCommand(Cmd::ShowPrintDialog, [this] { OnShowPrintDialog(); });
    onCommand(Cmd::ViewThumbnailBar, [this] { OnViewThumbnailBar(); });
    onUpdate(Cmd::ViewThumbnailBar,
             [this](CmdUI &ui) { ui.SetCheck(m_thumbnailBar && m_thumbnailBar->isVisibleTo(this)); });
    onCommand(Cmd::ViewToolbar, [this] { toggleBar(m_toolbar); });
    // isVisibleTo(this) is used rather than isVisible, so the check follows the bar's own setting
    // even while the frame itself is not shown.
    onUpdate(Cmd::ViewToolbar, [this](CmdUI &ui) { ui.SetCheck(m_toolbar->isVisibleTo(this)); });
    onCommand(Cmd::ViewStatusBar, [this] { toggleBar(statusBar()); });
    onUpdate(Cmd::ViewStatusBar, [this](CmdUI &ui) { ui.SetCheck(statusBar()->isVisibleTo(this)); });
}

void CMainFrame::toggleBar(QWidget *bar)
{
    if (bar)
        bar->setVisible(!bar->isVisibleTo(this));
}

void CMainFrame::setView(QWidget *view, CommandTarget *commands)
{
    // The old view is only taken out of the layout; it is not deleted and stays a child of the
    // client widget.
    if (m_view)
        m_clientLayout->removeWidget(m_view);
    m_view = view;
    if (view)
        m_clientLayout->addWidget(view, 1);
    m_router.setView(commands);
}

void CMainFrame::setPanelBar(QWidget *panelBar)
{
    if (m_panelBar) {
        m_clientLayout->removeWidget(m_panelBar);
        // Unlike a replaced view or thumbnail bar, a replaced panel bar is deleted here.
        delete m_panelBar;
    }
    m_panelBar = panelBar;
    if (!panelBar)
        return;
    m_clientLayout->insertWidget(0, panelBar);
    keepPlainKeysInside(panelBar);
}

void CMainFrame::setThumbnailBar(QDockWidget *thumbnailBar)
{
    if (m_thumbnailBar)
        removeDockWidget(m_thumbnailBar);
    m_thumbnailBar = thumbnailBar;
    if (!thumbnailBar)
        return;
    // QMainWindow::saveState and restoreState find dock widgets by object name, so a nameless bar
    // gets one before it is docked.
    if (thumbnailBar->objectName().isEmpty())
        thumbnailBar->setObjectName(QStringLiteral("ThumbnailBar"));
    addDockWidget(Qt::RightDockWidgetArea, thumbnailBar);
    keepPlainKeysInside(thumbnailBar);
}

std::vector<int> CMainFrame::toolbarButtons() const
{
    std::vector<int> buttons;
    for (QAction *action : m_toolbar->actions())
        buttons.push_back(action->isSeparator() ? 0 : action->data().toInt());
    return buttons;
}

void CMainFrame::setToolbarButtons(const std::vector<int> &buttons)
{
    m_toolbar->clear();
    for (int id : buttons) {
        // For example, {32772, 0, 32892} gives a button, a separator and a button. An id the table
        // does not know is dropped silently, so its place disappears.
        if (id == 0)
            m_toolbar->addSeparator();
        else if (QAction *action = m_commands->action(id))
            m_toolbar->addAction(action);
    }
}

QString CMainFrame::paneText(int paneId) const
{
    auto found = m_panes.find(paneId);
    return found == m_panes.end() ? QString() : found->second->text();
}

void CMainFrame::updateCommandStates()
{
    m_commands->updateAll();
    updatePanes();
}

void CMainFrame::updateToolbarAndPanes()
{
    // Only the toolbar actions are asked here; menu actions ask for themselves when their menu
    // opens.
    m_commands->updateActions(m_toolbar->actions());
    updatePanes();
}

void CMainFrame::updatePanes()
{
    // A pane without an update handler keeps its text and state.
    for (auto &[id, label] : m_panes) {
        if (!m_router.hasUpdateHandler(id))
            continue;
        const CmdUI ui = m_router.queryState(id);
        // Text is set only when the handler gave some, but enabled falls back to true. So a pane
        // the handler stops disabling becomes enabled again.
        if (ui.text())
            label->setText(*ui.text());
        label->setEnabled(ui.enabled().value_or(true));
    }
}

void CMainFrame::OnViewFullScreen()
{
    const bool entering = !m_bFullScreen;
    // Entering hides the panel bar, the thumbnail bar and the status bar. Leaving shows each of
    // them again, whatever its visibility was before, and the toolbar is left as it is.
    for (QWidget *bar : {m_panelBar, static_cast<QWidget *>(m_thumbnailBar), static_cast<QWidget *>(statusBar())})
        if (bar)
            bar->setVisible(!entering);
    if (entering)
        showFullScreen();
    else
        showNormal();
    m_bFullScreen = entering;
}

void CMainFrame::OnViewCustomize()
{
    // The dialog is modeless and deleted on close; each call opens a new one, even if one is
    // already shown.
    auto *dialog = new CToolbarCustomizeDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void CMainFrame::OnViewThumbnailBar()
{
    toggleBar(m_thumbnailBar);
}

void CMainFrame::OnShowPrintDialog()
{
    if (m_openFilmPrintDialog)
        m_openFilmPrintDialog();
}

void CMainFrame::showToolbarMenu(const QPoint &globalPos)
{
    m_commands->toolbarMenu()->popup(globalPos);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent *event)
{
    // Right-clicks on the bars reach the frame; the view and the panels handle their own.
    QWidget *hit = childAt(event->pos());
    // Walks from the widget under the cursor up to the frame; the first toolbar, menu bar, dock or
    // status bar found on the way opens the toolbar menu. A null hit, outside every child, skips
    // the loop.
    for (QWidget *w = hit; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QToolBar *>(w) || qobject_cast<QMenuBar *>(w) || qobject_cast<QDockWidget *>(w) ||
            qobject_cast<QStatusBar *>(w)) {
            showToolbarMenu(event->globalPos());
            event->accept();
            return;
        }
    }
    event->ignore();
}

void CMainFrame::saveBarState(QSettings &settings) const
{
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    QVariantList buttons;
    for (int id : toolbarButtons())
        buttons.append(id);
    settings.setValue(QStringLiteral("ToolbarButtons"), buttons);
    settings.setValue(QStringLiteral("ToolbarVisible"), m_toolbar->isVisibleTo(this));
    settings.setValue(QStringLiteral("FrameState"), saveState());
    settings.endGroup();
}

void CMainFrame::restoreBarState(QSettings &settings)
{
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    const QVariant buttons = settings.value(QStringLiteral("ToolbarButtons"));
    if (buttons.isValid()) {
        std::vector<int> ids;
        for (const QVariant &id : buttons.toList())
            ids.push_back(id.toInt());
        setToolbarButtons(ids);
    }
    // A missing FrameState gives an empty byte array, which restoreState rejects, leaving the
    // current layout.
    restoreState(settings.value(QStringLiteral("FrameState")).toByteArray());
    // This is applied after restoreState, so the saved flag decides the toolbar's visibility; with
    // no saved flag the toolbar stays hidden.
    m_toolbar->setVisible(settings.value(QStringLiteral("ToolbarVisible"), false).toBool());
    settings.endGroup();
}
