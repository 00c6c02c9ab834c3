// The shared block between this program and a peer: what the reader takes, and every kind of
// object it must leave alone. Objects are made with the raw POSIX calls a peer would use.

#include "platform/SharedBlock.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// Some user other than the one running the tests.
constexpr uid_t kOtherUser = 65534;

// Where the C library keeps the object of a shared-memory name.
QByteArray objectFile(const QString &blockName)
{
    return "/dev/shm" + sharedBlockObjectName(blockName);
}

// A peer's block: the object made by hand with `bytes`, mode `mode`, then passed to `adjust`.
void makeRawBlock(const QString &blockName, const QByteArray &bytes, mode_t mode = 0600,
                  const std::function<void(int)> &adjust = {})
{
    const int fd = shm_open(sharedBlockObjectName(blockName).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ASSERT_EQ(fchmod(fd, mode), 0);
    if (adjust)
        adjust(fd);
    close(fd);
}

class SharedBlockTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        shm_unlink(sharedBlockObjectName(m_name).constData());
        rmdir(objectFile(m_name).constData());
    }

    const QString m_name = uniqueName(QStringLiteral("QuenviaTestBlock"));
};

TEST_F(SharedBlockTest, NameIsPerUser)
{
    EXPECT_EQ(sharedBlockObjectName(QStringLiteral("DcmImage")), "/DcmImage." + QByteArray::number(geteuid()));
}

TEST_F(SharedBlockTest, ReadsTheWrittenTextUpToItsNul)
{
    SharedBlockWriter writer(m_name, 64);
    ASSERT_TRUE(writer.isOpen());
    ASSERT_TRUE(writer.write(QByteArray("/data/a.dcm|/data/b.dcm", 24))); // with its NUL
    EXPECT_EQ(readSharedBlockText(m_name), QByteArray("/data/a.dcm|/data/b.dcm"));

    struct stat info {};
    ASSERT_EQ(stat(objectFile(m_name).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 64);
}

TEST_F(SharedBlockTest, ReadsABlockWithoutNulUpToItsSize)
{
    makeRawBlock(m_name, "/data/a.dcm");
    EXPECT_EQ(readSharedBlockText(m_name), QByteArray("/data/a.dcm"));
}

TEST_F(SharedBlockTest, StopsAtTheFirstNul)
{
    makeRawBlock(m_name, QByteArray("/a.dcm\0/hidden.dcm", 18));
    EXPECT_EQ(readSharedBlockText(m_name), QByteArray("/a.dcm"));
}

TEST_F(SharedBlockTest, EmptyBlockGivesEmptyText)
{
    makeRawBlock(m_name, QByteArray());
    EXPECT_EQ(readSharedBlockText(m_name), QByteArray());
}

TEST_F(SharedBlockTest, NoBlockGivesNothing)
{
    EXPECT_EQ(readSharedBlockText(m_name), std::nullopt);
    EXPECT_FALSE(sharedBlockTakenByAnotherUser(m_name));
}

TEST_F(SharedBlockTest, BlockLargerThanAllowedIsNotRead)
{
    makeRawBlock(m_name, QByteArray(100, 'a'));
    EXPECT_EQ(readSharedBlockText(m_name, 99), std::nullopt);
    EXPECT_EQ(readSharedBlockText(m_name, 100), QByteArray(100, 'a'));
}

// Objects under the block's name that are not a private block of ours: each is ignored.
struct Untrusted {
    const char *name;
    std::function<void(const QString &blockName)> make;
};

std::ostream &operator<<(std::ostream &out, const Untrusted &object)
{
    return out << object.name;
}

const Untrusted kUntrusted[] = {
    {"OwnedByAnotherUser",
     [](const QString &b) {
         makeRawBlock(b, "/a.dcm", 0600, [](int fd) { ASSERT_EQ(fchown(fd, kOtherUser, kOtherUser), 0); });
     }},
    {"ReadableByGroup", [](const QString &b) { makeRawBlock(b, "/a.dcm", 0640); }},
    {"WritableByOthers", [](const QString &b) { makeRawBlock(b, "/a.dcm", 0602); }},
    {"Fifo", [](const QString &b) { ASSERT_EQ(mkfifo(objectFile(b).constData(), 0600), 0); }},
    {"Directory", [](const QString &b) { ASSERT_EQ(mkdir(objectFile(b).constData(), 0700), 0); }},
    {"SymbolicLink", [](const QString &b) { ASSERT_EQ(symlink("/etc/passwd", objectFile(b).constData()), 0); }},
};

class UntrustedBlockTest : public SharedBlockTest, public ::testing::WithParamInterface<Untrusted> {};

TEST_P(UntrustedBlockTest, IsNotRead)
{
    GetParam().make(m_name);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(readSharedBlockText(m_name), std::nullopt);
}

TEST_P(UntrustedBlockTest, IsNotTakenOverByTheWriter)
{
    GetParam().make(m_name);
    if (HasFatalFailure())
        return;
    struct stat before {};
    ASSERT_EQ(lstat(objectFile(m_name).constData(), &before), 0);
    const bool ownRegular = S_ISREG(before.st_mode) && before.st_uid == geteuid();
    {
        SharedBlockWriter writer(m_name, 16);
        // A regular block of ours with loose access is ours to reuse, and tightened.
        EXPECT_EQ(writer.isOpen(), ownRegular);
        if (!ownRegular) {
            EXPECT_FALSE(writer.write("x"));
        }
    }
    struct stat after {};
    if (!ownRegular) {
        ASSERT_EQ(lstat(objectFile(m_name).constData(), &after), 0) << "the writer removed a stranger's object";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
}

// What the writer cannot take over is reported as taken, so the user hears why a hand-off fails.
TEST_P(UntrustedBlockTest, IsReportedAsTakenUnlessItIsOurs)
{
    GetParam().make(m_name);
    if (HasFatalFailure())
        return;
    struct stat info {};
    ASSERT_EQ(lstat(objectFile(m_name).constData(), &info), 0);
    const bool ownRegular = S_ISREG(info.st_mode) && info.st_uid == geteuid();
    EXPECT_EQ(sharedBlockTakenByAnotherUser(m_name), !ownRegular);
}

INSTANTIATE_TEST_SUITE_P(Objects, UntrustedBlockTest, ::testing::ValuesIn(kUntrusted),
                         [](const ::testing::TestParamInfo<Untrusted> &info) { return std::string(info.param.name); });

TEST_F(SharedBlockTest, WriterReusesAndClearsABlockOfOurs)
{
    makeRawBlock(m_name, "/left/over/from/before.dcm");
    SharedBlockWriter writer(m_name, 8);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_EQ(readSharedBlockText(m_name), QByteArray()); // eight zero bytes
    ASSERT_TRUE(writer.write("/a.dcm"));
    EXPECT_EQ(readSharedBlockText(m_name), QByteArray("/a.dcm"));
}

TEST_F(SharedBlockTest, WriterKeepsWithinTheBlock)
{
    SharedBlockWriter writer(m_name, 4);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_FALSE(writer.write("/a.dcm"));
    EXPECT_TRUE(writer.write("/a.d"));
    EXPECT_EQ(readSharedBlockText(m_name), QByteArray("/a.d"));
}

TEST_F(SharedBlockTest, WriterRemovesTheBlockWhenDone)
{
    {
        SharedBlockWriter writer(m_name, 4);
        ASSERT_TRUE(writer.isOpen());
    }
    EXPECT_EQ(readSharedBlockText(m_name), std::nullopt);
    EXPECT_NE(access(objectFile(m_name).constData(), F_OK), 0);
}

} // namespace
