// The main frame's film printing and its message channel: the film print manager with the film
// session defaults, the film page's image set, and the window by which a later start and the
// archive program reach the running program.

#include "shell/MainFrame.h"

#include "image/display/ImageSet.h"
#include "platform/ImageAnnouncement.h"
#include "platform/Notifier.h"
#include "platform/SingleInstance.h"
#include "platform/WindowMessages.h"
#include "print/FilmPrintManager.h"
#include "print/ui/PrintFailureReport.h"

#include <QApplication>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

namespace {

// The path is relative, so it resolves against the current folder at the moment the manager is
// made.
const char *const kPrintConfigFile = "Feldrun.cfg";

// The film session the workstation starts with.
const char *const kFilmSize = "14INX17IN";
const char *const kMediumType = "BLUE FILM";
constexpr Uint16 kIllumination = 2000;
constexpr Uint16 kReflectedAmbientLight = 10;
// Caps both sides of the print preview at 800 pixels.
constexpr unsigned long kLargestPreviewSide = 800;

// Makes the configuration's first printer current. A configuration without printers leaves none.
void selectFirstPrinter(DVInterface &printInterface)
{
    // Target 0 is asked for only when the configuration lists at least one printer. A null id
    // leaves the current printer as it is.
    if (printInterface.getNumberOfTargets(DVPSE_printAny) == 0)
        return;
    if (const char *target = printInterface.getTargetID(0, DVPSE_printAny))
        printInterface.setCurrentPrinter(target);
}

void applyManagerDefaults(CFilmPrintManager &manager)
{
    // Each refusal is shown; the next setting is made regardless.
    reportPrintFailure(manager.SetNumberOfCopies(1));
    reportPrintFailure(manager.SetPresentationLut(0, nullptr));
    reportPrintFailure(manager.SetFilmOrientation(0));
    reportPrintFailure(manager.SetMagnificationType("CUBIC"));
    reportPrintFailure(manager.SetSmoothingType(nullptr));
    reportPrintFailure(manager.SetConfigurationInformation(nullptr));
    reportPrintFailure(manager.SetResolutionID(nullptr));
    reportPrintFailure(manager.SetBorderDensity(nullptr));
    reportPrintFailure(manager.SetEmptyImageDensity(nullptr));
    reportPrintFailure(manager.SetPriority("MED"));
    reportPrintFailure(manager.SetMaxDensity(nullptr));
    reportPrintFailure(manager.SetMinDensity(nullptr));
    reportPrintFailure(manager.SetTrim(0));
    reportPrintFailure(manager.SetDecimateCrop(3));
    reportPrintFailure(manager.SetFilmDestination("STOREDPRINT"));
    reportPrintFailure(manager.SetSessionLabel(nullptr));
    reportPrintFailure(manager.SetOwnerID(nullptr));
}

} // namespace

// Created on first use by services(). Members are destroyed in reverse order, so imageComing goes
// before the programChannel it was built on.
struct CMainFrame::Services {
    WindowMessageServer programChannel;
    std::unique_ptr<CImageComingReceiver> imageComing;
    std::unique_ptr<CImageSet> filmImageSet;
    // Declared last so it goes first, before the film page's images are closed.
    std::unique_ptr<CFilmPrintManager> printManager;
};

// Defined here, where Services is complete, so the header's unique_ptr can destroy it without
// knowing its members.
void CMainFrame::ServicesDeleter::operator()(Services *services) const
{
    delete services;
}

CMainFrame::Services &CMainFrame::services()
{
    // Made lazily, so printManager and filmImageSet can test m_services and return nullptr before
    // anything was set up.
    if (!m_services)
        m_services.reset(new Services);
    return *m_services;
}

void CMainFrame::createFilmPrinting(int filmRows, int filmColumns)
{
    Services &s = services();
    // Each call replaces both the image set and the manager; the image set is kept even when the
    // manager cannot be made.
    s.filmImageSet = std::make_unique<CImageSet>(filmRows, filmColumns);
    s.printManager = CFilmPrintManager::create(kPrintConfigFile);
    // When the manager fails, the error is shown and the session defaults are skipped;
    // printManager then returns nullptr.
    if (!s.printManager) {
        notifyError(QStringLiteral("不能使用打印功能"));
        return;
    }
    InitFilmSession(s.printManager.get());
}

CFilmPrintManager *CMainFrame::printManager() const
{
    return m_services ? m_services->printManager.get() : nullptr;
}

CImageSet *CMainFrame::filmImageSet() const
{
    return m_services ? m_services->filmImageSet.get() : nullptr;
}

bool CMainFrame::InitFilmSession(CFilmPrintManager *manager)
{
    DVInterface *printInterface = manager ? manager->printInterface() : nullptr;
    if (!printInterface)
        return false;
    DVPSStoredPrint &storedPrint = printInterface->getPrintHandler();
    selectFirstPrinter(*printInterface);
    // The display format goes through the manager, whose refusal is reported; the stored-print and
    // interface setters that follow report nothing.
    reportPrintFailure(manager->SetDisplayFormat(1, 1));
    storedPrint.setFilmSizeID(kFilmSize);
    printInterface->setPrinterMediumType(kMediumType);
    storedPrint.setPrintIllumination(kIllumination);
    printInterface->setMaxPrintPreviewWidthHeight(kLargestPreviewSide, kLargestPreviewSide);
    storedPrint.setPrintReflectedAmbientLight(kReflectedAmbientLight);
    applyManagerDefaults(*manager);
    return true;
}

bool CMainFrame::listenAsProgram(const QString &programName, std::function<void(const QString &path)> openPath,
                                 const QString &blockName, QString *reason)
{
    Services &s = services();
    // The old receiver is dropped before listening again, so after a failed listen no receiver is
    // left and announced paths reach nothing.
    s.imageComing.reset();
    if (!s.programChannel.listen(programName)) {
        // reason is filled only on failure, and only when the caller gave one.
        if (reason)
            *reason = s.programChannel.errorString();
        return false;
    }
    SingleInstance::acceptBringForward(s.programChannel, [this] { bringToFront(); });
    s.imageComing = std::make_unique<CImageComingReceiver>(
        s.programChannel, std::move(openPath), blockName.isEmpty() ? QString::fromLatin1(kImageBlockName) : blockName);
    // Receiver failures are shown as error messages through the installed notifier.
    s.imageComing->onFailure([](const QString &reason) { notifyError(reason); });
    return true;
}

void CMainFrame::bringToFront()
{
    // Only the minimised flag is cleared, so a maximised or full-screen state comes back with the
    // window.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The modal dialog is raised after the frame, so it stays on top instead of hiding behind the
    // window just raised.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}
