/*
 * Runs the program's start and end and its file-opening commands. InitInstance sets the settings
 * path and installs Qt's Chinese catalogue, and may hand over to an instance already running. It
 * then loads the colours, the memory budget and the codecs, builds the document, frame, view,
 * panels, film printing and load queue, queues the command-line files, and listens for files other
 * programs announce. File Open, command-line and announced files go through CFileLoadQueue. Its
 * callback, openQueuedFile, uses the `remember` flag to decide whether a success joins the recent
 * files; progress goes to the status bar, and a batch's failures end in one message. A recent-file
 * entry opens at once through OpenDocumentFile. ExitInstance saves the bar state and the recent
 * list, then releases the queue, frame and document in that order.
 */
#include "app/QuenviaApp.h"

#include "annotate/DrawObj.h"
#include "annotate/ui/DrawProperty.h"
#include "app/AboutDlg.h"
#include "app/AppLog.h"
#include "app/DisplayFormatDlg.h"
#include "app/FileLoadQueue.h"
#include "app/OpenFailureReport.h"
#include "app/PrintInfoDlg.h"
#include "app/PseudoColourDlg.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "app/SystemSettingsRunner.h"
#include "image/dicom/DicomCodecs.h"
#include "image/files/MemoryBudget.h"
#include "platform/AppProfile.h"
#include "platform/FileDialog.h"
#include "platform/FileNames.h"
#include "platform/Notifier.h"
#include "platform/SingleInstance.h"
#include "print/ui/FilmPrintDlg.h"
#include "settings/ProfileSettings.h"
#include "settings/ui/WindowPresetDlg.h"
#include "shell/AppGlobals.h"
#include "shell/CinePanel.h"
#include "shell/CommandIds.h"
#include "shell/CommandPanels.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/PanelBar.h"
#include "shell/ThumbnailBar.h"
#include "shell/WindowLevelPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>

#include <new>

namespace {

// Pairs of description and pattern separated by bars, ending with "||".
const char *const kOpenFilter = "DICOM文件 (*.dcm)|*.dcm|所有文件 (*.*)|*.*||";
const char *const kOpenDefaultExtension = "bmp";
const char *const kNoRecentFiles = "最近文件";
const char *const kOtherInstanceLost = "程序已经运行，但出现了意想不到的问题!\n请重新启动。";
const char *const kStartupCaption = "报告";
const char *const kNoRuntimeFolder =
    "找不到只属于本用户的运行文件夹（XDG_RUNTIME_DIR 或主目录下的 .quenvia-runtime）。\n"
    "程序照常启动，但无法接收新到的图像，也无法确认是否已有程序在运行。";
const char *const kFilmPrintDialogFailed = "分配内存失败，打印对话框建立失败";
const char *const kLoadProgress = "正在打开图像 %1/%2";
// The program speaks Chinese whatever the desktop's language: Qt's catalogue for it.
const char *const kQtTranslations = "qt_zh_CN";
const char *const kNoAnnouncements = "不能接收归档程序发来的新图像：\n%1";
// Share of the screen the main window first takes, as a desktop's default placement gives it.
constexpr int kScreenSharePercent = 80;

bool isSwitch(const QString &argument)
{
    // Any argument starting with '-' counts as a switch, so a path that begins with '-' is not
    // opened from the command line.
    return argument.startsWith(u'-');
}

void placeOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    // Without a screen the window keeps its default geometry.
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // For example, an available area of 1920 x 1040 gives 1536 x 832, placed 192 and 104 pixels in
    // from its top-left corner.
    const QSize size = available.size() * kScreenSharePercent / 100;
    window.setGeometry(QRect(
        available.topLeft() + QPoint((available.width() - size.width()) / 2, (available.height() - size.height()) / 2),
        size));
}

QSettings appProfile()
{
    // The bar state is kept in this QSettings store, apart from the settings file at g_strIniPath
    // that ProfileSettings reads.
    return QSettings(QString::fromLatin1(kProfileOrganisation), QString::fromLatin1(kProfileApplication));
}

} // namespace

QString GetAppDirectory()
{
    const QString directory = QCoreApplication::applicationDirPath();
    // The trailing slash lets callers append a file name: "/usr/bin" becomes "/usr/bin/".
    return directory.isEmpty() ? QStringLiteral("./") : directory + u'/';
}

QString GetProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

CQuenviaApp::CQuenviaApp(QString programDirectory, QString programName)
    : m_programDirectory(std::move(programDirectory)), m_programName(std::move(programName)),
      m_recentFiles(kRecentFileCount)
{
    registerCommands();
}

CQuenviaApp::~CQuenviaApp() = default;

void CQuenviaApp::registerCommands()
{
    onCommand(Cmd::FileOpen, [this] { OnFileOpen(); });
    onCommand(Cmd::FileNew, [this] { OnFileNew(); });
    onCommand(Cmd::AppAbout, [this] { OnAppAbout(); });
    onCommand(Cmd::AppExit, [this] { OnAppExit(); });
    onCommand(Cmd::RecentFile1, [this] { OnOpenRecentFile(0); });
    // Only the first recent-file command has an update handler; it also sets the extra entries
    // added by attachRecentFileEntries.
    onUpdate(Cmd::RecentFile1, [this](CmdUI &ui) { updateRecentFileEntries(ui); });
}

bool CQuenviaApp::InitInstance(const QStringList &arguments)
{
    // This is set first because every ProfileSettings below, and createWindows, read it.
    g_strIniPath = settingsFilePath(m_programDirectory);
    installQtTranslations();
    // The check for a running instance happens only when the settings forbid a second one.
    // Returning false stops the start before any window exists.
    if (!ProfileSettings(g_strIniPath).allowsSecondInstance() && FindPrevInstance())
        return false;
    LoadSysColors(g_strIniPath);
    // Megabytes become bytes by a shift of 20, so 512 gives 536870912. The value is widened to 64
    // bits before the shift, so 4096 megabytes, which is 2^32 bytes, still fits.
    SetImageMemoryBudget(std::uint64_t(ProfileSettings(g_strIniPath).intValue(Setting::ImageMemoryMegabytes)) << 20);
    // Before any file is opened, the command line's included, so compressed files open from the start.
    RegisterDicomCodecs();
    // Read before createWindows, which adds the extra recent-file menu entries according to the
    // list's size.
    m_recentFiles.ReadList();
    createWindows();
    // The files are only queued here. The first turn runs once the event loop does, after the
    // frame is shown.
    openCommandLineFiles(arguments);
    m_frame->show();
    m_frame->setWindowTitle(ProfileSettings(g_strIniPath).textValue(Setting::MainWindowTitle));
    // Listening starts last, once the load queue that receives announced files exists.
    listenForAnnouncements();
    return true;
}

int CQuenviaApp::ExitInstance()
{
    // Saving happens only when the windows were built, since InitInstance may have stopped before
    // createWindows.
    if (m_frame) {
        saveBarState();
        m_recentFiles.WriteList();
    }
    m_recentFileEntries.clear();
    CDrawObj::SetPropertyEditor(nullptr);
    // The view and the film print dialog are children of the frame, so they are only forgotten
    // here and are deleted with it.
    m_view = nullptr;
    m_filmPrintDlg = nullptr;
    // The queue goes first: its callback uses m_doc and its signals reach m_frame.
    m_loads.reset();
    m_frame.reset();
    m_doc.reset();
    // The translator is removed before it is deleted.
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    m_qtTranslator.reset();
    return 0;
}

bool CQuenviaApp::FindPrevInstance()
{
    m_instance = std::make_unique<SingleInstance>(m_programName);
    // acquire succeeding means no other instance holds the lock, and this one starts.
    if (m_instance->acquire())
        return false;
    // Nobody else runs that we could know of: this one starts, on its own.
    if (m_instance->lockUnavailable()) {
        notifyWarning(QString::fromUtf8(kNoRuntimeFolder), QString::fromUtf8(kStartupCaption));
        return false;
    }
    // This returns true whether or not the running instance answered within
    // m_instanceAnswerTimeoutMs, so this one stops in either case.
    if (!m_instance->bringRunningInstanceForward(m_instanceAnswerTimeoutMs))
        notifyWarning(QString::fromUtf8(kOtherInstanceLost), QString::fromUtf8(kStartupCaption));
    return true;
}

void CQuenviaApp::installQtTranslations()
{
    auto translator = std::make_unique<QTranslator>();
    // Without the catalogue installed the texts stay in English; nothing else depends on them.
    if (!translator->load(QString::fromLatin1(kQtTranslations), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    // Kept in a member so the installed translator lives until ExitInstance removes it.
    m_qtTranslator = std::move(translator);
}

bool CQuenviaApp::LoadSysColors(const QString &iniPath)
{
    // The colours are copied into globals that the rest of the program reads. The function always
    // returns true.
    const SysColours colours = ProfileSettings(iniPath).sysColours();
    g_crViewBk = colours.viewBk;
    g_crViewForeground = colours.viewForeground;
    g_crViewIndicateTextBk = colours.viewIndicateTextBk;
    g_crViewFont = colours.viewFont;
    g_nViewFontToolbar = colours.viewFontToolbar;
    g_crViewButton = colours.viewButton;
    return true;
}

void CQuenviaApp::createWindows()
{
    const ProfileSettings settings(g_strIniPath);
    const GridLayout layout = settings.initialLayout();
    // The same initial layout later sizes the film printing's grid.
    m_doc = std::make_unique<CQuenviaDoc>(layout);
    m_frame = std::make_unique<CMainFrame>();
    m_frame->setWindowIcon(programIcon());
    placeOnScreen(*m_frame);
    m_frame->router().setApplication(this);
    m_frame->router().setDocument(m_doc.get());

    // Parented to the frame, which owns it.
    m_view = new CQuenviaView(m_doc.get(), ViewSettings::fromSettings(settings), m_frame.get());
    m_frame->setView(m_view, m_view);
    CDrawObj::SetPropertyEditor(EditDrawObjProperties);
    // The settings path is read when the runner is called, not when it is set.
    m_view->setSystemSettingsRunner([view = m_view] { RunSystemSettingsDialog(*view, g_strIniPath); });
    auto *thumbnails = new CThumbnailBar(m_frame.get());
    m_frame->setThumbnailBar(thumbnails);
    m_view->setThumbnailBar(thumbnails);
    m_view->setWindowPresetEditor([this] {
        // The colours are read afresh from the settings each time the editor opens.
        RunWindowPresetEditor(m_programDirectory, ProfileSettings(g_strIniPath).sysColours(), m_frame.get());
    });
    plugViewDialogs();
    connectPanels();

    m_frame->createFilmPrinting(layout.rows, layout.columns);
    createFilmPrintDialog();
    QSettings profile = appProfile();
    m_frame->restoreBarState(profile);
    attachRecentFileEntries();
    m_frame->updateCommandStates();
    // Created last: openCommandLineFiles, which follows createWindows, enqueues into it.
    createLoadQueue();
}

void CQuenviaApp::createLoadQueue()
{
    m_loads = std::make_unique<CFileLoadQueue>(
        [this](const QString &path, bool remember, QString &reason) { return openQueuedFile(path, remember, reason); });
    // With the frame as context, these connections end when the frame is destroyed.
    QObject::connect(m_loads.get(), &CFileLoadQueue::progress, m_frame.get(),
                     [this](int done, int total) { showLoadProgress(done, total); });
    QObject::connect(m_loads.get(), &CFileLoadQueue::batchFinished, m_frame.get(),
                     [this](int, const QList<FailedFile> &failed) { finishLoading(failed); });
}

bool CQuenviaApp::openQueuedFile(const QString &path, bool remember, QString &reason)
{
    // Announced files leave the recent files as they are.
    std::optional<OpenError> failure = remember ? openRemembered(path)
                                       : m_doc  ? m_doc->OpenImage(path)
                                                : OpenError{path, QStringLiteral("程序尚未准备好")};
    // `reason` is written only on failure.
    if (failure)
        reason = failure->reason;
    return !failure;
}

void CQuenviaApp::showLoadProgress(int done, int total)
{
    // For example, "正在打开图像 3/10".
    m_frame->statusBar()->showMessage(QString::fromUtf8(kLoadProgress).arg(done).arg(total));
}

void CQuenviaApp::finishLoading(const QList<FailedFile> &failed)
{
    // The progress text is cleared, and reportOpenFailures shows nothing when the batch had no
    // failures.
    m_frame->statusBar()->clearMessage();
    std::vector<OpenError> failures;
    for (const FailedFile &file : failed)
        failures.push_back({file.path, file.reason});
    reportOpenFailures(failures);
}

void CQuenviaApp::plugViewDialogs()
{
    QWidget *parent = m_frame.get();
    // Each chooser opens its modal dialog over the frame and gets the frame as parent.
    m_view->setLayoutChooser([parent](int &rows, int &columns, bool &showAll) {
        return chooseDisplayFormat(parent, rows, columns, showAll);
    });
    m_view->setSchemeChooser([parent] { return choosePseudoColourScheme(parent); });
    m_view->setReportTextsEditor([parent](ReportTexts &texts) { return editReportTexts(parent, texts); });
}

void CQuenviaApp::createFilmPrintDialog()
{
    FilmDialogColours colours;
    colours.background = g_crViewBk;
    colours.text = g_crViewFont;
    colours.buttonFace = g_crViewButton;
    colours.field = g_crViewForeground;
    // When allocation fails, no opener is set, so showFilmPrintDialog cannot be reached with a
    // null dialog.
    try {
        m_filmPrintDlg = new CFilmPrintDlg(colours, m_frame.get());
    } catch (const std::bad_alloc &) {
        // The program goes on without film printing.
        m_filmPrintDlg = nullptr;
        notifyError(QString::fromUtf8(kFilmPrintDialogFailed));
        return;
    }
    // The dialog is kept hidden between showings. Each showing hands it the frame's current print
    // manager and image set first.
    m_filmPrintDlg->hide();
    m_frame->setFilmPrintDialogOpener([this] { showFilmPrintDialog(); });
}

void CQuenviaApp::showFilmPrintDialog()
{
    m_filmPrintDlg->SetPrintManager(m_frame->printManager());
    m_filmPrintDlg->preview().SetImageSet(m_frame->filmImageSet());
    // showNormal also restores the dialog if it was minimised.
    m_filmPrintDlg->showNormal();
}

void CQuenviaApp::connectPanels()
{
    const CPanelBar *bar = m_frame->panels();
    // Without a panel bar nothing is connected, and each panel below is looked up by caption and
    // skipped when it is absent.
    if (!bar)
        return;
    CQuenviaView *view = m_view;
    if (auto *panel = bar->findPanel<CWindowLevelPanel>(QString::fromUtf8(PanelCaption::kWindowLevel))) {
        QObject::connect(view, &CQuenviaView::windowLevelRangeChanged, panel, &CWindowLevelPanel::setRanges);
        QObject::connect(view, &CQuenviaView::windowLevelChanged, panel, &CWindowLevelPanel::showWindow);
        QObject::connect(panel, &CWindowLevelPanel::windowLevelRequested, view, [view](double centre, double width) {
            // The view repaints after each value the panel requests.
            view->SetWindowLevel(centre, width);
            view->update();
        });
        QObject::connect(panel, &CWindowLevelPanel::applyToAllChanged, view, &CQuenviaView::setApplyToAll);
    }
    if (auto *panel = bar->findPanel<CCinePanel>(QString::fromUtf8(PanelCaption::kCine)))
        QObject::connect(panel, &CCinePanel::speedChanged, view, &CQuenviaView::OnSetCineSpeed);
}

void CQuenviaApp::saveBarState() const
{
    QSettings profile = appProfile();
    m_frame->saveBarState(profile);
}

void CQuenviaApp::listenForAnnouncements()
{
    QString reason;
    if (m_frame->listenAsProgram(
            m_programName, [this](const QString &path) { openAnnouncedFile(path); }, QString(), &reason))
        return;
    // The failure is logged every time; whether a box is shown depends on the check below.
    qCWarning(lcApp).noquote() << "not taking announcements as" << m_programName << ":" << reason;
    // Without a runtime folder of our own the start has said so, announcements included.
    if (m_instance && m_instance->lockUnavailable())
        return;
    notifyWarning(QString::fromUtf8(kNoAnnouncements).arg(reason), QString::fromUtf8(kStartupCaption));
}

void CQuenviaApp::openCommandLineFiles(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        if (!isSwitch(argument))
            paths << argument;
    }
    // The remaining paths join the recent files when they open. An empty list queues nothing and
    // posts no turn.
    m_loads->enqueue(paths, true);
}

void CQuenviaApp::openAnnouncedFile(const QString &path)
{
    // Queued, so the archive program has its answer before any message about the file.
    if (m_loads)
        m_loads->enqueue({path}, false);
}

std::optional<OpenError> CQuenviaApp::openRemembered(const QString &path)
{
    if (!m_doc)
        return OpenError{path, QStringLiteral("程序尚未准备好")};
    // The absolute form is opened, but the recent list receives `path` as given.
    std::optional<OpenError> failure = m_doc->OpenImage(absoluteFileName(path));
    if (!failure)
        m_recentFiles.Add(path);
    return failure;
}

bool CQuenviaApp::OpenDocumentFile(const QString &path)
{
    const std::optional<OpenError> failure = openRemembered(path);
    // A single failure gets the same kind of message a batch does.
    if (failure)
        reportOpenFailures({*failure});
    return !failure;
}

void CQuenviaApp::OnFileOpen()
{
    // The chosen files are queued as remembered; an empty choice queues nothing.
    m_loads->enqueue(chooseFilesToOpen(QString::fromUtf8(kOpenFilter), QString::fromLatin1(kOpenDefaultExtension)),
                     true);
}

void CQuenviaApp::OnFileNew()
{
    // The one document stays, and so do its images.
    if (m_doc)
        m_doc->OnNewDocument();
}

void CQuenviaApp::OnAppAbout()
{
    CAboutDlg about(m_frame.get());
    about.exec();
}

void CQuenviaApp::OnAppExit()
{
    if (m_frame)
        m_frame->close();
}

void CQuenviaApp::OnOpenRecentFile(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_recentFiles.count())
        return;
    // An entry that fails to open is dropped from the list.
    if (!OpenDocumentFile(m_recentFiles.path(nIndex)))
        m_recentFiles.Remove(nIndex);
}

void CQuenviaApp::attachRecentFileEntries()
{
    QAction *first = m_frame->commands().action(Cmd::RecentFile1);
    if (!first)
        return;
    // The first entry may appear in several menus, and each menu gets its own extra entries, all
    // appended to m_recentFileEntries.
    for (QObject *owner : first->associatedObjects()) {
        auto *menu = qobject_cast<QMenu *>(owner);
        if (!menu)
            continue;
        const QList<QAction *> items = menu->actions();
        const int at = items.indexOf(first);
        // Past the end of the menu, value gives nullptr, and insertAction then appends.
        QAction *before = items.value(at + 1);
        // Starts at 1 because entry 0 is the command's own item; extra entry i opens recent file
        // i.
        for (int i = 1; i < m_recentFiles.GetSize(); ++i) {
            auto *entry = new QAction(menu);
            entry->setVisible(false);
            entry->setStatusTip(first->statusTip());
            // With the menu as context, the connection ends with the menu.
            QObject::connect(entry, &QAction::triggered, menu, [this, i] { OnOpenRecentFile(i); });
            menu->insertAction(before, entry);
            m_recentFileEntries.push_back(entry);
        }
    }
}

void CQuenviaApp::updateRecentFileEntries(CmdUI &ui)
{
    // Entry 1 is the command's own item; it reads "最近文件", greyed, while the list is empty.
    const bool any = m_recentFiles.count() > 0;
    ui.Enable(any);
    ui.SetText(any ? m_recentFiles.menuText(0) : QString::fromUtf8(kNoRecentFiles));
    // Extra entry k shows recent file k + 1 and is hidden beyond the count. With three files, the
    // first two extras show files 2 and 3 and the rest are hidden.
    for (size_t k = 0; k < m_recentFileEntries.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        m_recentFileEntries[k]->setVisible(i < m_recentFiles.count());
        m_recentFileEntries[k]->setText(m_recentFiles.menuText(i));
    }
}
