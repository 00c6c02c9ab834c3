// One running instance per user: the lock, and later starts (tools/instance_peer, a real second
// process) bringing the running instance forward, also after it was killed outright.

#include "platform/SingleInstance.h"
#include "platform/WindowMessages.h"
#include "tests/support/PeerProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace {

// A run of the peer that outlives this is stuck; no case comes near it.
constexpr int kStuckPeerMs = 60000;
enum PeerExit { First = 0, BroughtForward = 4, NotAnswered = 5 };

QString peerProgram()
{
    return QStringLiteral(QUENVIA_BINARY_DIR "/tools/instance_peer");
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QFile::exists(peerProgram())) << peerProgram().toStdString(); }

    // Runs a start of the program to its end, serving our own window meanwhile.
    int runStart(const QStringList &extra = {})
    {
        QProcess start;
        start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start.start(peerProgram(), extra + QStringList{m_program});
        EXPECT_TRUE(start.waitForStarted());
        return finishServing(start, kStuckPeerMs);
    }

    // Starts an instance that stays, and waits until its window listens.
    void startHolder(QProcess &holder)
    {
        holder.start(peerProgram(), {QStringLiteral("--hold"), m_program});
        ASSERT_TRUE(holder.waitForStarted());
        ASSERT_EQ(nextLine(holder), "ready");
    }

    // The holder's next line of output; it may already have come in while we served.
    static QByteArray nextLine(QProcess &holder)
    {
        while (!holder.canReadLine() && holder.waitForReadyRead(kStuckPeerMs)) {
        }
        return holder.readLine().trimmed();
    }

    static void stop(QProcess &holder)
    {
        holder.kill();
        holder.waitForFinished();
    }

    const QString m_program = QStringLiteral("QuenviaTestProgram-%1-%2")
                                  .arg(getpid())
                                  .arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SingleInstanceTest, OnlyOneHolderAtATime)
{
    auto first = std::make_unique<SingleInstance>(m_program);
    SingleInstance second(m_program);
    ASSERT_TRUE(first->acquire());
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST_F(SingleInstanceTest, SecondStartBringsUsForward)
{
    SingleInstance instance(m_program);
    ASSERT_TRUE(instance.acquire());
    WindowMessageServer window;
    int broughtForward = 0;
    SingleInstance::acceptBringForward(window, [&] { ++broughtForward; });
    ASSERT_TRUE(window.listen(m_program));

    EXPECT_EQ(runStart(), BroughtForward);
    EXPECT_EQ(broughtForward, 1);
}

TEST_F(SingleInstanceTest, SecondStartBringsAnotherProcessForward)
{
    QProcess holder;
    startHolder(holder);
    EXPECT_EQ(runStart(), BroughtForward);
    EXPECT_EQ(nextLine(holder), "brought forward");
    SingleInstance instance(m_program);
    EXPECT_FALSE(instance.acquire());
    stop(holder);
}

TEST_F(SingleInstanceTest, KilledInstanceBlocksNoLaterStart)
{
    QProcess holder;
    startHolder(holder);
    SingleInstance instance(m_program);
    ASSERT_FALSE(instance.acquire());
    stop(holder); // SIGKILL: no clean-up of its own runs

    EXPECT_TRUE(instance.acquire());
    WindowMessageServer window;
    int broughtForward = 0;
    SingleInstance::acceptBringForward(window, [&] { ++broughtForward; });
    ASSERT_TRUE(window.listen(m_program)) << "the killed instance's socket was not replaced";
    EXPECT_EQ(runStart(), BroughtForward);
    EXPECT_EQ(broughtForward, 1);
}

TEST_F(SingleInstanceTest, FirstStartWhenNobodyRuns)
{
    EXPECT_EQ(runStart(), First);
}

// The lock is held but no window answers: the later start gives up after its wait.
TEST_F(SingleInstanceTest, LaterStartGivesUpOnAnInstanceWithoutWindow)
{
    SingleInstance instance(m_program);
    ASSERT_TRUE(instance.acquire());
    EXPECT_EQ(runStart({QStringLiteral("--timeout"), QStringLiteral("300")}), NotAnswered);
}

} // namespace
