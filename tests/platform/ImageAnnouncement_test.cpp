// Images announced by the archive program: the path text parser, and the receiver against the
// archive program's stand-in (tools/archive_sender) running as a real second process.

#include "platform/ImageAnnouncement.h"
#include "platform/Notifier.h"
#include "platform/SharedBlock.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A run of the peer that outlives this is stuck; no case comes near it.
constexpr int kStuckPeerMs = 60000;

// One announced text and the paths parseAnnouncedPaths must return for it.
struct PathListCase {
    const char *name;
    QByteArray text;
    QStringList paths;
};

std::ostream &operator<<(std::ostream &out, const PathListCase &c)
{
    return out << c.name;
}

// Worked rules: the text is split on '|', empty pieces are dropped (so "||" gives no paths),
// spaces stay in the path, and eight-bit bytes are decoded as a file name.
const PathListCase kPathLists[] = {
    {"TwoFilesAndTrailingSeparator", "/img/a.dcm|/img/b.dcm|", {"/img/a.dcm", "/img/b.dcm"}},
    {"EmptyPieceBetweenSeparators", "/img/a.dcm||/img/b.dcm", {"/img/a.dcm", "/img/b.dcm"}},
    {"OneFileWithoutSeparator", "/img/a.dcm", {"/img/a.dcm"}},
    {"EmptyText", "", {}},
    {"OnlySeparators", "||", {}},
    {"LeadingSeparator", "|/img/a.dcm", {"/img/a.dcm"}},
    {"SpacesArePartOfThePath", " /img/a b.dcm |", {" /img/a b.dcm "}},
    {"EightBitName", QFile::encodeName(QStringLiteral("/影像/甲.dcm")), {QStringLiteral("/影像/甲.dcm")}},
};

class PathListTest : public ::testing::TestWithParam<PathListCase> {};

TEST_P(PathListTest, SplitsIntoPaths)
{
    EXPECT_EQ(parseAnnouncedPaths(GetParam().text), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(Texts, PathListTest, ::testing::ValuesIn(kPathLists),
                         [](const ::testing::TestParamInfo<PathListCase> &info) {
                             return std::string(info.param.name);
                         });

QString senderProgram()
{
    // The helper's location comes from a build macro pasted into the literal; SetUp checks the
    // file exists.
    return QStringLiteral(QUENVIA_BINARY_DIR "/tools/archive_sender");
}

class ImageAnnouncementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test with the expected path printed when the helper program is missing.
        ASSERT_TRUE(QFile::exists(senderProgram())) << senderProgram().toStdString();
        // The window name must be listening before any sender starts, or the sender finds no
        // window.
        ASSERT_TRUE(m_server.listen(m_window));
    }

    // Removes any shared memory object under the block name, whether a sender left it or a test
    // planted it.
    void TearDown() override { shm_unlink(sharedBlockObjectName(m_block).constData()); }

    QStringList senderArguments(const QStringList &extra) const
    {
        // Every sender gets this fixture's window and block names and a 20000 ms timeout; the
        // test's own arguments (flags, then the path text) follow.
        return QStringList{QStringLiteral("--window"),  m_window,
                           QStringLiteral("--block"),   m_block,
                           QStringLiteral("--timeout"), QStringLiteral("20000")} +
               extra;
    }

    // Starts the peer; the caller runs the event loop until it is done.
    void startSender(QProcess &peer, const QStringList &arguments) const
    {
        // The helper's error output goes to the test's output, while its standard output stays
        // with the QProcess.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(senderProgram(), senderArguments(arguments));
        ASSERT_TRUE(peer.waitForStarted());
    }

    // Serves requests until `done` holds (or the peer is plainly stuck).
    static void serveUntil(const std::function<bool()> &done)
    {
        QEventLoop loop;
        // The receiver only works while the event loop runs, so the condition is polled every 10
        // ms from inside the loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(10);
        // A second timer ends the loop after kStuckPeerMs even if the condition never holds.
        QTimer::singleShot(kStuckPeerMs, &loop, &QEventLoop::quit);
        loop.exec();
        // The condition is checked again after the loop, so ending on the timeout shows as a
        // failure.
        EXPECT_TRUE(done()) << "gave up waiting";
    }

    // Runs the peer to its end while serving its requests; answers its exit status.
    int runSender(const QStringList &arguments)
    {
        QProcess peer;
        startSender(peer, arguments);
        // Returns what finishServing reports, which the tests compare with the sender's exit codes
        // 0, 1 and 2.
        return finishServing(peer, kStuckPeerMs);
    }

    // Each fixture takes its window and block names from uniqueName.
    const QString m_window = uniqueName(QStringLiteral("QuenviaTestWindow"));
    const QString m_block = uniqueName(QStringLiteral("QuenviaTestBlock"));
    QStringList m_opened;
    // Members are built in declaration order, so m_server exists before m_receiver is given it,
    // and m_opened exists before the callback can append to it.
    WindowMessageServer m_server;
    // The callback appends each path the receiver opens, so m_opened keeps their order.
    CImageComingReceiver m_receiver{m_server, [this](const QString &path) { m_opened.append(path); }, m_block};
};

// Arguments for one sender run and the paths the receiver must open, in order.
struct AnnouncementCase {
    const char *name;
    QStringList arguments;
    QStringList opened;
};

std::ostream &operator<<(std::ostream &out, const AnnouncementCase &c)
{
    return out << c.name;
}

// Worked cases: "--no-nul" writes the block without a closing NUL and both paths still open;
// "--message-only" sends only the message, and nothing opens.
const AnnouncementCase kAnnouncements[] = {
    {"TwoFiles", {"/img/a.dcm|/img/b.dcm"}, {"/img/a.dcm", "/img/b.dcm"}},
    {"EmptyPieceBetweenSeparators", {"/img/a.dcm||/img/b.dcm"}, {"/img/a.dcm", "/img/b.dcm"}},
    {"TrailingSeparator", {"/img/a.dcm|"}, {"/img/a.dcm"}},
    {"EmptyText", {""}, {}},
    {"BlockWithoutNul", {"--no-nul", "/img/a.dcm|/img/b.dcm"}, {"/img/a.dcm", "/img/b.dcm"}},
    {"NoBlock", {"--message-only"}, {}},
};

class AnnouncementTest : public ImageAnnouncementTest, public ::testing::WithParamInterface<AnnouncementCase> {};

TEST_P(AnnouncementTest, OpensTheAnnouncedPathsInOrder)
{
    // Exit status 0 means the sender got its answer.
    EXPECT_EQ(runSender(GetParam().arguments), 0);
    EXPECT_EQ(m_opened, GetParam().opened);
    // After the exchange no block may exist under the name.
    EXPECT_EQ(readSharedBlockText(m_block), std::nullopt) << "the sender leaves its block behind";
}

INSTANTIATE_TEST_SUITE_P(Peers, AnnouncementTest, ::testing::ValuesIn(kAnnouncements),
                         [](const ::testing::TestParamInfo<AnnouncementCase> &info) {
                             return std::string(info.param.name);
                         });

// A block planted under the name by someone else, or not a shared block at all, is ignored; the
// sender is still answered.
TEST_F(ImageAnnouncementTest, IgnoresABlockOwnedByAnotherUser)
{
    // O_EXCL makes the test the creator of the object; it is filled with a path and then given to
    // another owner.
    const int fd = shm_open(sharedBlockObjectName(m_block).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "/img/planted.dcm", 16), 16);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    close(fd);

    // The sender writes no block itself, so the only text under the name is the planted one, and
    // it must not be opened.
    EXPECT_EQ(runSender({QStringLiteral("--message-only")}), 0);
    EXPECT_TRUE(m_opened.isEmpty()) << m_opened.join(QLatin1Char(',')).toStdString();
}

TEST_F(ImageAnnouncementTest, ABlockTakenByAnotherUserIsReportedAfterTheAnswer)
{
    const int fd = shm_open(sharedBlockObjectName(m_block).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    close(fd);
    // Failure reasons from the receiver go to notifyError, which the RecordingNotifier below
    // captures.
    m_receiver.onFailure([](const QString &reason) { notifyError(reason); });
    RecordingNotifier boxes;

    EXPECT_EQ(runSender({QStringLiteral("--message-only")}), 0);
    // The report comes after the sender has already exited with 0, so the event loop is run again
    // until it arrives.
    serveUntil([&] { return !boxes.messages.empty(); });
    ASSERT_EQ(boxes.messages.size(), 1u);
    // The single report must name the block and contain the fixed phrase checked on the next line.
    EXPECT_TRUE(boxes.messages[0].text.contains(m_block)) << boxes.messages[0].text.toStdString();
    EXPECT_TRUE(boxes.messages[0].text.contains(QStringLiteral("其他用户"))) << boxes.messages[0].text.toStdString();
}

TEST_F(ImageAnnouncementTest, IgnoresAnObjectThatIsNotARegularBlock)
{
    // A FIFO is made at the file that backs the shared memory object of that name, so the name
    // exists but is no regular block.
    ASSERT_EQ(mkfifo(("/dev/shm" + sharedBlockObjectName(m_block)).constData(), 0600), 0);
    EXPECT_EQ(runSender({QStringLiteral("--message-only")}), 0);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(ImageAnnouncementTest, SenderRefusesToWriteIntoAStrangersBlock)
{
    const int fd = shm_open(sharedBlockObjectName(m_block).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    close(fd);

    // Exit status 1: the sender will not write into a block owned by another user, and nothing
    // opens.
    EXPECT_EQ(runSender({QStringLiteral("/img/a.dcm")}), 1);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(ImageAnnouncementTest, SenderWithoutReceiverFindsNoWindow)
{
    m_server.close();
    // Exit status 2: no receiver listens under the window name.
    EXPECT_EQ(runSender({QStringLiteral("/img/a.dcm")}), 2);
}

// A peer that never reads the answer keeps nothing waiting: the next announcement goes through
// while it is still there.
TEST_F(ImageAnnouncementTest, SenderThatNeverReadsTheAnswerHoldsNothingUp)
{
    QProcess stubborn;
    // This sender stays connected without ever reading its answer; the loop runs until its path
    // has opened.
    startSender(stubborn, {QStringLiteral("--never-read"), QStringLiteral("/img/first.dcm")});
    serveUntil([&] { return !m_opened.isEmpty(); });
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("/img/first.dcm")});

    // A second sender is answered and served while the first is still connected.
    EXPECT_EQ(runSender({QStringLiteral("/img/second.dcm")}), 0);
    EXPECT_EQ(m_opened, (QStringList{QStringLiteral("/img/first.dcm"), QStringLiteral("/img/second.dcm")}));
    // The first sender still running shows the second exchange did not wait for it to end; it is
    // then killed and reaped.
    EXPECT_EQ(stubborn.state(), QProcess::Running);
    stubborn.kill();
    stubborn.waitForFinished();
}

// A peer that connects and says nothing is dropped once its time is up; others are served meanwhile.
TEST_F(ImageAnnouncementTest, SilentPeerIsDropped)
{
    // A 300 ms request timeout, so the silent peer is dropped quickly.
    m_server.setRequestTimeout(300);
    QProcess silent;
    startSender(silent, {QStringLiteral("--silent")});
    // The second sender is served while the silent one is still connected.
    EXPECT_EQ(runSender({QStringLiteral("/img/a.dcm")}), 0);
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("/img/a.dcm")});

    serveUntil([&] { return silent.state() == QProcess::NotRunning; });
    EXPECT_EQ(silent.exitCode(), 0) << "the receiver kept the silent peer";
}

// A box about an announced file is modal: it must come after the answer, or a sender that gives up
// meanwhile leaves the window answering a socket that is gone. The box here waits for the sender
// to end and notes how it ended.
class WaitingBox : public Notifier {
public:
    // Installs itself as the current notifier and puts the previous one back on destruction, the
    // same nesting the notifier tests show.
    explicit WaitingBox(QProcess &peer) : m_peer(peer), m_previous(&notifier()) { setNotifier(this); }
    ~WaitingBox() override { setNotifier(m_previous); }
    MessageAnswer show(const Message &message) override
    {
        texts.append(message.text);
        // The box blocks until the sender has ended; if the receiver showed it before answering,
        // the sender would wait for an answer that only comes after show returns.
        finishServing(m_peer, kStuckPeerMs);
        peerExitCodes.append(m_peer.exitCode());
        return MessageAnswer::Ok;
    }
    QStringList texts;
    QList<int> peerExitCodes;

private:
    QProcess &m_peer;
    Notifier *m_previous;
};

TEST_F(ImageAnnouncementTest, TheSenderIsAnsweredBeforeAnyBoxAboutItsFiles)
{
    // A second server and receiver whose open callback reports a failure for each path, sharing
    // the fixture's block name.
    WindowMessageServer window;
    const QString windowName = uniqueName(QStringLiteral("QuenviaBoxWindow"));
    ASSERT_TRUE(window.listen(windowName));
    CImageComingReceiver failing(
        window, [](const QString &path) { notifyError(QStringLiteral("cannot open ") + path); }, m_block);
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The 2000 ms timeout lets a sender left unanswered behind a box give up and exit nonzero
    // instead of holding the test.
    peer.start(senderProgram(),
               {QStringLiteral("--window"), windowName, QStringLiteral("--block"), m_block, QStringLiteral("--timeout"),
                QStringLiteral("2000"), QStringLiteral("/img/a.dcm|/img/b.dcm")});
    ASSERT_TRUE(peer.waitForStarted());
    WaitingBox box(peer);
    // One box per announced path.
    serveUntil([&] { return box.texts.size() == 2; });

    EXPECT_EQ(box.texts,
              (QStringList{QStringLiteral("cannot open /img/a.dcm"), QStringLiteral("cannot open /img/b.dcm")}));
    // Both exit codes are 0 only if each answer went out before its box was shown.
    EXPECT_EQ(box.peerExitCodes, (QList<int>{0, 0})) << "the sender waited for its answer behind a box";
}

TEST_F(ImageAnnouncementTest, SecondReceiverCannotTakeALiveWindowName)
{
    WindowMessageServer second;
    // The name is held by the live m_server, so listening under it fails.
    EXPECT_FALSE(second.listen(m_window));
}

TEST_F(ImageAnnouncementTest, SocketLeftByADeadReceiverIsReplaced)
{
    m_server.close();
    // A socket file with nobody listening, as a killed receiver leaves it.
    const QByteArray path = QFile::encodeName(windowChannelPath(m_window));
    // Zero-initialised, so sun_path keeps a terminating NUL after the copied path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so the NUL still fits in the fixed-size sun_path.
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file, and closing without unlinking leaves it with nobody listening.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFile::exists(windowChannelPath(m_window)));

    // listen must replace the leftover file, and the next exchange goes through the new socket.
    ASSERT_TRUE(m_server.listen(m_window));
    EXPECT_EQ(runSender({QStringLiteral("/img/a.dcm")}), 0);
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("/img/a.dcm")});
}

} // namespace
