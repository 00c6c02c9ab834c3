#include "app/QuenviaApp.h"

#include "app/AboutDlg.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/dicom/DicomCodecs.h"
#include "image/files/MemoryBudget.h"
#include "platform/AppProfile.h"
#include "platform/FileDialog.h"
#include "platform/FileNames.h"
#include "platform/Notifier.h"
#include "platform/SingleInstance.h"
#include "settings/ProfileSettings.h"
#include "shell/AppGlobals.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ThumbnailBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QSettings>

namespace {

const char* const kOpenFilter = "DICOM文件 (*.dcm)|*.dcm|所有文件 (*.*)|*.*||";
const char* const kOpenDefaultExtension = "bmp";
const char* const kNoRecentFiles = "最近文件";
const char* const kOtherInstanceLost = "程序已经运行，但出现了意想不到的问题!\n请重新启动。";
const char* const kStartupCaption = "报告";
const char* const kNoRuntimeFolder =
    "找不到只属于本用户的运行文件夹（XDG_RUNTIME_DIR 或主目录下的 .quenvia-runtime）。\n"
    "程序照常启动，但无法接收新到的图像，也无法确认是否已有程序在运行。";
// Share of the screen the main window first takes, as a desktop's default placement gives it.
constexpr int kScreenSharePercent = 80;

bool isSwitch(const QString& argument) { return argument.startsWith(u'-'); }

void placeOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = available.size() * kScreenSharePercent / 100;
    window.setGeometry(QRect(available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                                          (available.height() - size.height()) / 2),
                             size));
}

QSettings appProfile()
{
    return QSettings(QString::fromLatin1(kProfileOrganisation), QString::fromLatin1(kProfileApplication));
}

}  // namespace

QString GetAppDirectory()
{
    const QString directory = QCoreApplication::applicationDirPath();
    return directory.isEmpty() ? QStringLiteral("./") : directory + u'/';
}

QString GetProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

CQuenviaApp::CQuenviaApp(QString programDirectory, QString programName)
    : m_programDirectory(std::move(programDirectory)),
      m_programName(std::move(programName)),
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
    onUpdate(Cmd::RecentFile1, [this](CmdUI& ui) { updateRecentFileEntries(ui); });
}

bool CQuenviaApp::InitInstance(const QStringList& arguments)
{
    g_strIniPath = settingsFilePath(m_programDirectory);
    if (!ProfileSettings(g_strIniPath).allowsSecondInstance() && FindPrevInstance())
        return false;
    LoadSysColors(g_strIniPath);
    SetImageMemoryBudget(std::uint64_t(ProfileSettings(g_strIniPath).intValue(Setting::ImageMemoryMegabytes)) << 20);
    // Before any file is opened, the command line's included, so compressed files open from the start.
    RegisterDicomCodecs();
    m_recentFiles.ReadList();
    createWindows();
    openCommandLineFiles(arguments);
    m_frame->show();
    m_frame->setWindowTitle(ProfileSettings(g_strIniPath).textValue(Setting::MainWindowTitle));
    m_frame->listenAsProgram(m_programName, [this](const QString& path) { openAnnouncedFile(path); });
    return true;
}

int CQuenviaApp::ExitInstance()
{
    if (m_frame) {
        saveBarState();
        m_recentFiles.WriteList();
    }
    m_recentFileEntries.clear();
    m_view = nullptr;
    m_frame.reset();
    m_doc.reset();
    return 0;
}

bool CQuenviaApp::FindPrevInstance()
{
    m_instance = std::make_unique<SingleInstance>(m_programName);
    if (m_instance->acquire())
        return false;
    // Nobody else runs that we could know of: this one starts, on its own.
    if (m_instance->lockUnavailable()) {
        notifyWarning(QString::fromUtf8(kNoRuntimeFolder), QString::fromUtf8(kStartupCaption));
        return false;
    }
    if (!m_instance->bringRunningInstanceForward())
        notifyWarning(QString::fromUtf8(kOtherInstanceLost), QString::fromUtf8(kStartupCaption));
    return true;
}

bool CQuenviaApp::LoadSysColors(const QString& iniPath)
{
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
    m_doc = std::make_unique<CQuenviaDoc>(layout);
    m_frame = std::make_unique<CMainFrame>();
    m_frame->setWindowIcon(programIcon());
    placeOnScreen(*m_frame);
    m_frame->router().setApplication(this);
    m_frame->router().setDocument(m_doc.get());

    m_view = new CQuenviaView(m_doc.get(), ViewSettings::fromSettings(settings), m_frame.get());
    m_frame->setView(m_view, m_view);
    auto* thumbnails = new CThumbnailBar(m_frame.get());
    m_frame->setThumbnailBar(thumbnails);
    m_view->setThumbnailBar(thumbnails);

    m_frame->createFilmPrinting(layout.rows, layout.columns);
    QSettings profile = appProfile();
    m_frame->restoreBarState(profile);
    attachRecentFileEntries();
    m_frame->updateCommandStates();
}

void CQuenviaApp::saveBarState() const
{
    QSettings profile = appProfile();
    m_frame->saveBarState(profile);
}

void CQuenviaApp::openCommandLineFiles(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (isSwitch(argument))
            continue;
        // The document reports a file it cannot read; one that reads but holds no image it can
        // show is reported here, since the user named it, with the engine's reason where it gave one.
        if (!OpenDocumentFile(argument) && QFileInfo(argument).isReadable())
            notifyError(QStringLiteral("Failed to open document.\n%1\n%2")
                            .arg(QFileInfo(argument).absoluteFilePath(),
                                 QString::fromStdString(m_doc->GetImageSet().GetLastError()))
                            .trimmed());
    }
}

void CQuenviaApp::openAnnouncedFile(const QString& path)
{
    // Announced files go straight to the document: the recent files stay as they are.
    if (m_doc)
        m_doc->OnOpenDocument(path);
}

bool CQuenviaApp::OpenDocumentFile(const QString& path)
{
    if (!m_doc || !m_doc->OnOpenDocument(absoluteFileName(path)))
        return false;
    m_recentFiles.Add(path);
    return true;
}

void CQuenviaApp::OnFileOpen()
{
    const QStringList paths =
        chooseFilesToOpen(QString::fromUtf8(kOpenFilter), QString::fromLatin1(kOpenDefaultExtension));
    for (const QString& path : paths)
        OpenDocumentFile(path);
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
    if (!OpenDocumentFile(m_recentFiles.path(nIndex)))
        m_recentFiles.Remove(nIndex);
}

void CQuenviaApp::attachRecentFileEntries()
{
    QAction* first = m_frame->commands().action(Cmd::RecentFile1);
    if (!first)
        return;
    for (QObject* owner : first->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(owner);
        if (!menu)
            continue;
        const QList<QAction*> items = menu->actions();
        const int at = items.indexOf(first);
        QAction* before = items.value(at + 1);
        for (int i = 1; i < m_recentFiles.GetSize(); ++i) {
            auto* entry = new QAction(menu);
            entry->setVisible(false);
            entry->setStatusTip(first->statusTip());
            QObject::connect(entry, &QAction::triggered, menu, [this, i] { OnOpenRecentFile(i); });
            menu->insertAction(before, entry);
            m_recentFileEntries.push_back(entry);
        }
    }
}

void CQuenviaApp::updateRecentFileEntries(CmdUI& ui)
{
    // Entry 1 is the command's own item; it reads "最近文件", greyed, while the list is empty.
    const bool any = m_recentFiles.count() > 0;
    ui.Enable(any);
    ui.SetText(any ? m_recentFiles.menuText(0) : QString::fromUtf8(kNoRecentFiles));
    for (size_t k = 0; k < m_recentFileEntries.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        m_recentFileEntries[k]->setVisible(i < m_recentFiles.count());
        m_recentFileEntries[k]->setText(m_recentFiles.menuText(i));
    }
}
