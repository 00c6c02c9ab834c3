#pragma once
// The main window: hidden menu bar, the toolbar, the status panes, full-screen display, and the
// places where the view, the panel bar and the thumbnail bar are put. It owns the command router
// and the command table; the view, the document and the application join the route through
// router().setView / setDocument / setApplication.

#include "shell/CommandRouter.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFilmPrintManager;
class CPanelBar;
class CImageSet;
class CommandTable;
class QDockWidget;
class QHBoxLayout;
class QLabel;
class QSettings;
class QTimer;
class QToolBar;

class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // The frame the program runs with (the last one made), or nullptr.
    static CMainFrame *mainFrame();

    CommandRouter &router() { return m_router; }
    CommandTable &commands() { return *m_commands; }

    // Puts the view in the client area beside the panel bar and routes commands to it first.
    // `commands` may be the view itself; nullptr leaves the view step empty.
    void setView(QWidget *view, CommandTarget *commands);
    QWidget *view() const { return m_view; }
    // The panel bar stands at the left edge over the whole client height. The frame starts with its
    // own, holding the seven panels with "图像处理" expanded; a bar put in its place replaces it.
    void setPanelBar(QWidget *panelBar);
    QWidget *panelBar() const { return m_panelBar; }
    // The frame's own panel bar, or nullptr once another bar took its place.
    CPanelBar *panels() const;
    // The thumbnail bar docks at the right; command 32772 shows and hides it.
    void setThumbnailBar(QDockWidget *thumbnailBar);
    QDockWidget *thumbnailBar() const { return m_thumbnailBar; }

    // What command 32892 does: shows the film print dialog with the print manager and the film
    // image set. Set by whoever creates that dialog; without it the command does nothing.
    void setFilmPrintDialogOpener(std::function<void()> opener) { m_openFilmPrintDialog = std::move(opener); }

    // Film printing: the film print manager made from "Feldrun.cfg" in the current folder with the
    // film session defaults applied ("不能使用打印功能" when none results), and the film page's image
    // set, whose grid starts at `filmRows` by `filmColumns`.
    void createFilmPrinting(int filmRows, int filmColumns);
    // nullptr before createFilmPrinting, and the manager also when it could not be made.
    CFilmPrintManager *printManager() const;
    CImageSet *filmImageSet() const;
    // The film session defaults, through the manager's print interface and its setters. False
    // without a manager or a print interface.
    static bool InitFilmSession(CFilmPrintManager *manager);

    // Takes messages as `programName`, the name by which a later start of the program and the
    // archive program find this window: a later start brings it to the front, and every path the
    // archive program announces goes to `openPath`, in order. The paths come from the shared block
    // `blockName` (empty: the archive program's "DcmImage"). False when another live window of
    // ours already takes them under that name or the channel cannot be made; `reason`, when
    // given, then says why.
    bool listenAsProgram(const QString &programName, std::function<void(const QString &path)> openPath,
                         const QString &blockName = QString(), QString *reason = nullptr);
    // Restores the window when minimised, raises and activates it, then its open modal dialog.
    void bringToFront();

    QToolBar *toolbar() const { return m_toolbar; }
    // The toolbar's buttons as command ids, 0 for a separator.
    std::vector<int> toolbarButtons() const;
    void setToolbarButtons(const std::vector<int> &buttons);

    // The text a status pane (Cmd::PaneCtValue, PaneImageSize, PaneRowsColumns) shows.
    QString paneText(int paneId) const;

    bool isFullScreenMode() const { return m_bFullScreen; }

    // Asks every update handler now, for all actions and the status panes. On their own, menus ask
    // when they open, and the toolbar and the panes on an idle timer and after each command.
    void updateCommandStates();

    // The toolbar popup menu at a screen point.
    void showToolbarMenu(const QPoint &globalPos);

    // The bars' layout, the toolbar's buttons and visibility, under "Settings" in `settings`.
    void saveBarState(QSettings &settings) const;
    void restoreBarState(QSettings &settings);

    void OnViewFullScreen();
    void OnViewCustomize();
    void OnViewThumbnailBar();
    void OnShowPrintDialog();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void createStatusPanes();
    void createToolbar();
    void createPanelBar();
    void registerCommands();
    void toggleBar(QWidget *bar);
    void updatePanes();
    void updateToolbarAndPanes();

    CommandRouter m_router;
    CommandTable *m_commands = nullptr;
    QToolBar *m_toolbar = nullptr;
    std::map<int, QLabel *> m_panes;
    QHBoxLayout *m_clientLayout = nullptr;
    QWidget *m_view = nullptr;
    QWidget *m_panelBar = nullptr;
    QDockWidget *m_thumbnailBar = nullptr;
    QTimer *m_idleTimer = nullptr;
    bool m_bFullScreen = false;
    std::function<void()> m_openFilmPrintDialog;

    // The film print manager, the film image set and the program's message channel with the
    // receiver of announced images (MainFrameServices.cpp).
    struct Services;
    struct ServicesDeleter {
        void operator()(Services *services) const;
    };
    Services &services();
    std::unique_ptr<Services, ServicesDeleter> m_services;
};
