#pragma once
// The application: start-up and shut-down of the program, File Open (several files at once), the
// recent files, File New, Exit and the About box. Start-up fixes the settings file's path, keeps
// to one running instance, loads the colours, registers the image codecs, makes the document, the
// main frame and the view with its dialogs, queues the files named on the command line for opening,
// shows and titles the main window and starts taking the archive program's announcements.

#include "app/RecentFileList.h"
#include "image/formats/OpenError.h"
#include "shell/CommandRouter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CFileLoadQueue;
class CFilmPrintDlg;
class CMainFrame;
class CQuenviaDoc;
struct FailedFile;
class CQuenviaView;
class QAction;
class QTranslator;
class SingleInstance;

// The folder of the program file with a trailing "/"; "./" when it cannot be told.
QString GetAppDirectory();
// The program file's name, by which a later start and the archive program find the running one.
QString GetProgramName();

class CQuenviaApp : public CommandTarget {
public:
    // `programDirectory` holds the settings file; `programName` names the instance lock and the
    // main window's message channel.
    explicit CQuenviaApp(QString programDirectory = GetAppDirectory(), QString programName = GetProgramName());
    ~CQuenviaApp() override;

    // Start-up. `arguments` are the command line after the program name: each one that is not a
    // switch ("-…") is a file to open. False ends the program: another instance runs (and was
    // brought to the front).
    bool InitInstance(const QStringList &arguments);
    // Shut-down after the event loop: saves the bar state and the recent files and closes the
    // windows and the document. The exit status.
    int ExitInstance();

    // True when another instance runs: it is brought to the front, or, when its window does not
    // answer, the "报告" warning is shown. False when this one now holds the instance lock.
    bool FindPrevInstance();
    // Loads the six SYSCOLOR colours of `iniPath` (their defaults where missing). True.
    static bool LoadSysColors(const QString &iniPath);

    void OnFileOpen();
    void OnFileNew();
    void OnAppAbout();
    void OnAppExit();
    // Opens recent file nIndex; a file that no longer opens leaves the list.
    void OnOpenRecentFile(int nIndex);
    // Opens `path` in the document as File Open does and puts it first in the recent files.
    // False, after a message naming the file and the reason, when it did not open.
    bool OpenDocumentFile(const QString &path);
    // Files named on the command line, chosen in File Open or announced load through this queue,
    // one slice per turn of the event loop; nullptr before the windows exist.
    CFileLoadQueue *loadQueue() const { return m_loads.get(); }

    CMainFrame *mainFrame() const { return m_frame.get(); }
    CQuenviaDoc *document() const { return m_doc.get(); }
    CQuenviaView *view() const { return m_view; }
    // The film print dialog, hidden until command 32892 shows it; nullptr when it could not be made.
    CFilmPrintDlg *filmPrintDialog() const { return m_filmPrintDlg; }
    const CRecentFileList &recentFiles() const { return m_recentFiles; }
    const QString &programName() const { return m_programName; }
    // How long a start waits for the running viewer's window to answer before it reports it lost.
    void setInstanceAnswerTimeout(int milliseconds) { m_instanceAnswerTimeoutMs = milliseconds; }

private:
    void registerCommands();
    void createWindows();
    void createFilmPrintDialog();
    void showFilmPrintDialog();
    // The window/level panel and the view follow each other; the cine panel sets the view's speed.
    void connectPanels();
    void attachRecentFileEntries();
    void updateRecentFileEntries(CmdUI &ui);
    // Takes the archive program's announcements; a failure is logged and shown as a warning.
    void listenForAnnouncements();
    void openCommandLineFiles(const QStringList &arguments);
    void openAnnouncedFile(const QString &path);
    // Opens `path` and puts it first in the recent files; why it did not open, shown nowhere.
    std::optional<OpenError> openRemembered(const QString &path);
    void createLoadQueue();
    bool openQueuedFile(const QString &path, bool remember, QString &reason);
    void showLoadProgress(int done, int total);
    // One message names the batch's files that did not open, after the loads and any peer's answer.
    void finishLoading(const QList<FailedFile> &failed);
    void saveBarState() const;
    // Qt's own texts (file dialogs, print preview, standard buttons) in Chinese, as the program's are.
    void installQtTranslations();
    // Where the view's custom format, pseudo-colour and print information commands ask the user.
    void plugViewDialogs();

    QString m_programDirectory;
    QString m_programName;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<QTranslator> m_qtTranslator;
    int m_instanceAnswerTimeoutMs = 5000;
    CRecentFileList m_recentFiles;
    // The windows go before the document: the view needs its document while it lives.
    std::unique_ptr<CQuenviaDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    // After the frame: it shows the queue's progress until the queue goes.
    std::unique_ptr<CFileLoadQueue> m_loads;
    CQuenviaView *m_view = nullptr;
    // A child of the main window, which deletes it.
    CFilmPrintDlg *m_filmPrintDlg = nullptr;
    // The menu entries of recent files 2 and on, after the one of command 57616.
    std::vector<QAction *> m_recentFileEntries;
};
