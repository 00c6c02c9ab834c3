// The real program, started as its own process on the offscreen platform from a folder of its own
// (its settings file and print configuration beside it, its own runtime and profile folders),
// driven from outside: files on the command line, the archive program's announcements through
// tools/archive_sender, and a later start. With QUENVIA_EXIT_SUMMARY=1 the program writes
// "loaded: N" whenever its queue of files runs empty and "open images: N" when its event loop ends;
// on this platform its message boxes go to standard error.

#include <gtest/gtest.h>

#include <cstdio>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <csignal>

namespace {

// Bounds on waiting for a process that has gone wrong; no case comes near them.
constexpr int kStuckMs = 60000;
constexpr int kPollMs = 20;

const char *const kProgram = "quenvia";

QString builtProgram(const char *folder, const char *name)
{
    return QStringLiteral(QUENVIA_BINARY_DIR "/%1/%2").arg(QLatin1String(folder), QLatin1String(name));
}

class ViewerProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(builtProgram("app", kProgram), programPath()));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath("Feldrun.cfg")));
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("run")));
        ASSERT_TRUE(QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("QUENVIA_EXIT_SUMMARY"), QStringLiteral("1"));
    }

    void TearDown() override
    {
        for (QProcess *viewer : {&m_viewer, &m_secondViewer}) {
            if (viewer->state() != QProcess::NotRunning) {
                viewer->kill();
                viewer->waitForFinished(kStuckMs);
            }
        }
    }

    QString programPath() const { return m_folder.filePath(QLatin1String(kProgram)); }
    QString runtimeFolder() const { return m_folder.filePath(QStringLiteral("run")); }

    void startViewer(QProcess &viewer, const QStringList &arguments)
    {
        viewer.setProcessEnvironment(m_environment);
        viewer.setWorkingDirectory(m_folder.path());
        viewer.start(programPath(), arguments);
        ASSERT_TRUE(viewer.waitForStarted(kStuckMs));
    }

    // The viewer takes messages once its window's socket is in the runtime folder (it holds the
    // instance lock by then).
    bool waitUntilServing(QProcess &viewer) const
    {
        // Waiting on the viewer's output keeps its pipes drained meanwhile.
        const QDeadlineTimer deadline(kStuckMs);
        while (!deadline.hasExpired() && viewer.state() == QProcess::Running) {
            for (const QString &name : QDir(runtimeFolder()).entryList(QDir::System | QDir::NoDotAndDotDot))
                if (!name.endsWith(QLatin1String(".lock")))
                    return true;
            viewer.waitForReadyRead(kPollMs);
        }
        return false;
    }

    int runTool(const char *tool, const QStringList &arguments)
    {
        QProcess peer;
        peer.setProcessEnvironment(m_environment);
        peer.start(builtProgram("tools", tool), arguments);
        if (!peer.waitForFinished(kStuckMs) || peer.exitStatus() != QProcess::NormalExit)
            return -1;
        return peer.exitCode();
    }

    int announce(const QString &text)
    {
        return runTool("archive_sender", {QStringLiteral("--window"), QLatin1String(kProgram),
                                          QStringLiteral("--timeout"), QString::number(kStuckMs), text});
    }

    // Waits until the viewer has written `text` on its standard output.
    bool waitForOutput(QProcess &viewer, const QString &text)
    {
        const QDeadlineTimer deadline(kStuckMs);
        while (!deadline.hasExpired() && viewer.state() == QProcess::Running) {
            m_output += QString::fromUtf8(viewer.readAllStandardOutput());
            if (m_output.contains(text))
                return true;
            viewer.waitForReadyRead(kPollMs);
        }
        return false;
    }

    // Asks the viewer to stop as the desktop does at log-out; its exit status, or -1.
    int stopViewer(QProcess &viewer)
    {
        ::kill(static_cast<pid_t>(viewer.processId()), SIGTERM);
        if (!viewer.waitForFinished(kStuckMs) || viewer.exitStatus() != QProcess::NormalExit)
            return -1;
        m_output += QString::fromUtf8(viewer.readAllStandardOutput());
        m_errors = QString::fromUtf8(viewer.readAllStandardError());
        return viewer.exitCode();
    }

    QString textFile(const char *name)
    {
        const QString path = m_folder.filePath(QLatin1String(name));
        writeFile(path, "not an image\n");
        return path;
    }

    QTemporaryDir m_folder;
    QProcessEnvironment m_environment;
    QProcess m_viewer;
    QProcess m_secondViewer;
    QString m_output;
    QString m_errors;
};

TEST_F(ViewerProcessTest, AnnouncedFilesOpenInTheRunningViewer)
{
    startViewer(m_viewer, {});
    ASSERT_TRUE(waitUntilServing(m_viewer)) << m_viewer.readAllStandardError().toStdString();

    const QString ct = pydicomFile("CT_small.dcm");
    const QString missing = m_folder.filePath(QStringLiteral("missing.dcm"));
    // archive_sender: 0 once the viewer has handled the announcement.
    EXPECT_EQ(announce(ct + u'|' + pydicomFile("MR_small.dcm") + u'|'), 0);
    EXPECT_EQ(announce(missing + QStringLiteral("||") + ct), 0);
    ASSERT_TRUE(waitForOutput(m_viewer, QStringLiteral("loaded: 3\n"))) << m_output.toStdString();

    ASSERT_EQ(stopViewer(m_viewer), 0);
    EXPECT_TRUE(m_output.contains(QStringLiteral("open images: 3\n"))) << m_output.toStdString();
    EXPECT_TRUE(m_errors.contains(missing)) << m_errors.toStdString();
}

// File names from shared Chinese disks are often GBK, not UTF-8: such a name opens from the command
// line and from an announcement. The shell's printf makes the bytes, as no QString can carry them.
TEST_F(ViewerProcessTest, AGbkNamedFileOpensFromTheCommandLineAndFromAnAnnouncement)
{
    const QByteArray gbkName = "\xd3\xb0\xcf\xf1.dcm"; // 影像 in GBK
    const QByteArray gbkPath = QFile::encodeName(m_folder.path()) + '/' + gbkName;
    QFile source(pydicomFile("CT_small.dcm"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray content = source.readAll();
    FILE *file = std::fopen(gbkPath.constData(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(content.constData(), 1, size_t(content.size()), file), size_t(content.size()));
    std::fclose(file);
    const QString printfName = QStringLiteral("\\323\\260\\317\\361.dcm");

    m_viewer.setProcessEnvironment(m_environment);
    m_viewer.setWorkingDirectory(m_folder.path());
    m_viewer.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(printfName), programPath()});
    ASSERT_TRUE(m_viewer.waitForStarted(kStuckMs));
    ASSERT_TRUE(waitUntilServing(m_viewer)) << m_viewer.readAllStandardError().toStdString();

    QProcess sender;
    sender.setProcessEnvironment(m_environment);
    sender.setWorkingDirectory(m_folder.path());
    sender.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec \"$0\" --window %1 --timeout %2 \"$PWD/$(printf '%3')\"")
                      .arg(QLatin1String(kProgram), QString::number(kStuckMs), printfName),
                  builtProgram("tools", "archive_sender")});
    ASSERT_TRUE(sender.waitForFinished(kStuckMs));
    EXPECT_EQ(sender.exitCode(), 0);

    ASSERT_EQ(stopViewer(m_viewer), 0);
    EXPECT_TRUE(m_output.contains(QStringLiteral("open images: 2\n")))
        << m_output.toStdString() << m_errors.toStdString();
    // The temporary folder's clean-up cannot name it either.
    std::remove(gbkPath.constData());
}

TEST_F(ViewerProcessTest, CommandLineFilesOpenAndOnesThatFailAreReported)
{
    const QString missing = m_folder.filePath(QStringLiteral("missing.dcm"));
    const QString notAnImage = textFile("notes.txt");
    const QString jpeg = pydicomFile("JPEG-lossy.dcm");
    startViewer(m_viewer, {pydicomFile("CT_small.dcm"), missing, notAnImage, jpeg});
    ASSERT_TRUE(waitUntilServing(m_viewer)) << m_viewer.readAllStandardError().toStdString();
    ASSERT_TRUE(waitForOutput(m_viewer, QStringLiteral("loaded: 2\n"))) << m_output.toStdString();

    ASSERT_EQ(stopViewer(m_viewer), 0);
    EXPECT_TRUE(m_output.contains(QStringLiteral("open images: 2\n"))) << m_output.toStdString();
    EXPECT_TRUE(m_errors.contains(missing)) << m_errors.toStdString();
    EXPECT_TRUE(m_errors.contains(notAnImage)) << m_errors.toStdString();

    // Shut-down kept the recent files in the per-user profile.
    QSettings profile(m_folder.filePath(QStringLiteral("config/Brisvane/Quenvia.conf")), QSettings::IniFormat);
    EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File1")).toString(), jpeg);
}

TEST_F(ViewerProcessTest, ALaterStartBringsTheRunningViewerForwardAndEnds)
{
    startViewer(m_viewer, {});
    ASSERT_TRUE(waitUntilServing(m_viewer)) << m_viewer.readAllStandardError().toStdString();

    startViewer(m_secondViewer, {pydicomFile("CT_small.dcm")});
    ASSERT_TRUE(m_secondViewer.waitForFinished(kStuckMs));
    EXPECT_EQ(m_secondViewer.exitCode(), 0);
    EXPECT_FALSE(QString::fromUtf8(m_secondViewer.readAllStandardError()).contains(QStringLiteral("报告")));
    // instance_peer: 4 when the running instance came forward.
    EXPECT_EQ(
        runTool("instance_peer", {QStringLiteral("--timeout"), QString::number(kStuckMs), QLatin1String(kProgram)}), 4);

    ASSERT_EQ(m_viewer.state(), QProcess::Running);
    ASSERT_EQ(stopViewer(m_viewer), 0);
    EXPECT_TRUE(m_output.contains(QStringLiteral("open images: 0\n"))) << m_output.toStdString();
}

} // namespace
