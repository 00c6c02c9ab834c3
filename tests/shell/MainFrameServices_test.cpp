// The main frame's film printing (the manager from "Feldrun.cfg" in the working folder, with the
// film session defaults) and its message channel (announced images, a later start's request to
// come forward), against the archive program's stand-in running as a real second process.

#include "image/display/ImageSet.h"
#include "platform/Notifier.h"
#include "platform/SharedBlock.h"
#include "platform/SingleInstance.h"
#include "print/FilmPrintManager.h"
#include "shell/MainFrame.h"
#include "tests/support/UniqueName.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <sys/mman.h>

namespace {

// copyShippedConfiguration puts the file under this name in the test's own folder, which is why
// the fixture changes the current folder.
const char *const kConfigName = "Feldrun.cfg";

// DCMTK getters can return null for values that were never set. Mapping null to an empty string
// lets the expectations treat unset and empty values the same way.
std::string text(const char *value)
{
    return value ? std::string(value) : std::string();
}

// Runs the test in a working folder of its own, with or without the shipped print configuration.
class FilmPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Remembered so TearDown can go back to it. The temporary folder is removed when the
        // fixture is destroyed, which happens after TearDown has left it.
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    }

    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    void copyShippedConfiguration()
    {
        // QFile::copy refuses to overwrite an existing file, but each test starts with a fresh
        // empty folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath(kConfigName)));
    }

    // The tests expect this to stay empty, showing that setting up printing reported nothing.
    RecordingNotifier m_messages;
    QTemporaryDir m_folder;
    QString m_previousFolder;
};

TEST_F(FilmPrintingTest, TheShippedConfigurationGivesTheFilmSessionDefaults)
{
    copyShippedConfiguration();
    CMainFrame frame;
    // 2 and 3 become the rows and columns of the film image set, checked at the end. The stored
    // print's display format is expected at 1 by 1 regardless.
    frame.createFilmPrinting(2, 3);

    ASSERT_NE(frame.printManager(), nullptr);
    DVInterface &printInterface = *frame.printManager()->printInterface();
    DVPSStoredPrint &storedPrint = printInterface.getPrintHandler();
    EXPECT_EQ(text(printInterface.getCurrentPrinter()), "FILM_PRINTER");
    EXPECT_EQ(storedPrint.getImageDisplayFormatColumns(), 1u);
    EXPECT_EQ(storedPrint.getImageDisplayFormatRows(), 1u);
    EXPECT_EQ(text(storedPrint.getFilmSizeID()), "14INX17IN");
    EXPECT_EQ(text(printInterface.getPrinterMediumType()), "BLUE FILM");
    EXPECT_EQ(storedPrint.getPrintIllumination(), 2000);
    EXPECT_EQ(storedPrint.getPrintReflectedAmbientLight(), 10);
    EXPECT_EQ(printInterface.getPrinterNumberOfCopies(), 1u);
    EXPECT_EQ(storedPrint.getFilmOrientation(), DVPSF_portrait);
    EXPECT_EQ(text(storedPrint.getMagnificationType()), "CUBIC");
    // An unset smoothing type and an empty one both read as empty through text.
    EXPECT_EQ(text(storedPrint.getSmoothingType()), "");
    EXPECT_EQ(text(printInterface.getPrinterPriority()), "MED");
    EXPECT_EQ(storedPrint.getTrim(), DVPSH_trim_on);
    EXPECT_EQ(storedPrint.getRequestedDecimateCropBehaviour(), DVPSI_default);
    EXPECT_EQ(text(printInterface.getPrinterFilmDestination()), "STOREDPRINT");
    EXPECT_TRUE(m_messages.messages.empty());

    ASSERT_NE(frame.filmImageSet(), nullptr);
    EXPECT_EQ(frame.filmImageSet()->GetRows(), 2);
    EXPECT_EQ(frame.filmImageSet()->GetColumns(), 3);
    EXPECT_EQ(frame.filmImageSet()->GetCount(), 0);
}

TEST_F(FilmPrintingTest, WithoutAConfigurationTheSessionHasNoPrinterAndTheFrameStands)
{
    CMainFrame frame;
    frame.createFilmPrinting(1, 1);
    ASSERT_NE(frame.printManager(), nullptr);
    // Without a configuration file no printer is selected, yet a manager still exists and nothing
    // is reported.
    EXPECT_EQ(text(frame.printManager()->printInterface()->getCurrentPrinter()), "");
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_NE(frame.filmImageSet(), nullptr);
}

TEST(FilmSessionDefaults, NeedAPrintManager)
{
    // A null manager is refused with false rather than dereferenced.
    EXPECT_FALSE(CMainFrame::InitFilmSession(nullptr));
}

QString toolProgram(const char *name)
{
    // The helper programs are built in the binary tree's tools folder.
    return QStringLiteral(QUENVIA_BINARY_DIR "/tools/") + QLatin1String(name);
}

// Runs a peer program to its end while this thread's event loop serves the frame's channel.
int runPeer(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess peer;
    QEventLoop loop;
    // Ending the loop on either signal means exec never waits for a peer that failed to start.
    QObject::connect(&peer, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&peer, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    peer.start(program, arguments);
    // A blocking wait here would stop the frame from answering on this thread, so the peer would
    // only end through its own timeout.
    loop.exec();
    if (output)
        *output = peer.readAllStandardOutput();
    // A crashed peer gives -1, which never matches an expected exit code such as 0 or 4.
    return peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
}

class ProgramChannelTest : public ::testing::Test {
protected:
    // Removes the shared memory object named after the block. Without this, an object left behind
    // by a failed run could remain under that name.
    void TearDown() override { shm_unlink(sharedBlockObjectName(m_block).constData()); }

    int announce(const QString &text)
    {
        return runPeer(toolProgram("archive_sender"),
                       {QStringLiteral("--window"), m_program, QStringLiteral("--block"), m_block,
                        QStringLiteral("--timeout"), QStringLiteral("20000"), text});
    }

    // Unique names keep repeated or parallel runs from meeting each other's listeners.
    QString m_program = uniqueName(QStringLiteral("QuenviaFrameTestProgram"));
    QString m_block = uniqueName(QStringLiteral("QuenviaFrameTestBlock"));
    CMainFrame m_frame;
    QStringList m_opened;
};

TEST_F(ProgramChannelTest, AnnouncedPathsAreOpenedInOrder)
{
    ASSERT_TRUE(m_frame.listenAsProgram(
        m_program, [this](const QString &path) { m_opened.append(path); }, m_block));
    // Paths in one announcement are separated by "|". The empty entries from "||" and from the
    // trailing "|" must be dropped, leaving two paths in their order.
    EXPECT_EQ(announce(QStringLiteral("/img/a.dcm||/img/b.dcm|")), 0);
    EXPECT_EQ(m_opened, (QStringList{QStringLiteral("/img/a.dcm"), QStringLiteral("/img/b.dcm")}));
}

TEST_F(ProgramChannelTest, ASecondFrameCannotTakeTheSameName)
{
    ASSERT_TRUE(m_frame.listenAsProgram(
        m_program, [](const QString &) {}, m_block));
    CMainFrame other;
    // A second frame asking for a name that is already held is refused.
    EXPECT_FALSE(other.listenAsProgram(
        m_program, [](const QString &) {}, m_block));
}

TEST_F(ProgramChannelTest, ALaterStartBringsTheMinimisedWindowBack)
{
    ASSERT_TRUE(m_frame.listenAsProgram(
        m_program, [](const QString &) {}, m_block));
    // The test also holds the single-instance lock under the program name, so the peer started
    // next finds an instance already running.
    SingleInstance running(m_program);
    ASSERT_TRUE(running.acquire());
    m_frame.showMinimized();
    ASSERT_TRUE(m_frame.isMinimized());

    // instance_peer: 4 when the running instance came forward.
    EXPECT_EQ(runPeer(toolProgram("instance_peer"), {QStringLiteral("--timeout"), QStringLiteral("20000"), m_program}),
              4);
    // The request is handled while runPeer's loop spins, so the window is already restored when
    // runPeer returns.
    EXPECT_FALSE(m_frame.isMinimized());
    EXPECT_TRUE(m_frame.isVisible());
}

} // namespace
