// The folder for sockets and locks, against folders other users or mistakes leave behind.

#include "platform/RuntimeFolder.h"
#include "platform/SingleInstance.h"
#include "platform/WindowMessages.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner and group handed to chown in the root-only case; what matters is only that it differs from
// the test's effective uid, which is 0 there.
constexpr uid_t kStranger = 65534;

// Each test gets a fresh temporary root holding an empty home folder, with HOME pointed at it and
// XDG_RUNTIME_DIR unset, so privateRuntimeFolder falls back to fallback() unless a test sets
// XDG_RUNTIME_DIR itself after SetUp.
class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("home")));
        qputenv("HOME", QFile::encodeName(home()));
        // Unset so no case inherits the runner's own runtime folder; cases that want one set it
        // afterwards.
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void TearDown() override
    {
        // Puts back the values captured in m_home and m_runtime when the fixture was built, before
        // SetUp changed them.
        restore("HOME", m_home);
        restore("XDG_RUNTIME_DIR", m_runtime);
    }

    static void restore(const char *name, const QByteArray &value)
    {
        // A null array stands for a variable that was not set, so it is removed again instead of
        // being set to an empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QString home() const { return m_root.path() + QStringLiteral("/home"); }
    // The folder the code under test is expected to make and use when no runtime folder qualifies.
    QString fallback() const { return home() + QStringLiteral("/.quenvia-runtime"); }

    // A folder under the test's root with `mode`.
    QString folder(const char *name, mode_t mode) const
    {
        const QString path = m_root.path() + u'/' + QLatin1String(name);
        // EXPECT rather than ASSERT, as ASSERT cannot be used in a function that returns a value;
        // on failure the test goes on with the path.
        EXPECT_TRUE(QDir().mkdir(path));
        EXPECT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }

    // lstat reports a symbolic link as itself rather than its target; the mask keeps permission,
    // setuid, setgid and sticky bits, so a directory at 040700 gives 0700.
    static mode_t modeOf(const QString &path)
    {
        struct stat info {};
        EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
        return info.st_mode & 07777;
    }

    const QByteArray m_home = qgetenv("HOME");
    // The old value is kept only when the variable is set, so TearDown can tell unset apart from
    // empty.
    const QByteArray m_runtime =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? qgetenv("XDG_RUNTIME_DIR") : QByteArray();
    // Short: socket paths must fit a socket address.
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/qr-XXXXXX")};
};

TEST_F(RuntimeFolderTest, APrivateRuntimeFolderIsUsed)
{
    const QString runtime = folder("runtime", 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    EXPECT_EQ(privateRuntimeFolder(), runtime);
    // The window channel's socket is expected inside the chosen runtime folder.
    EXPECT_TRUE(windowChannelPath(QStringLiteral("quenvia")).startsWith(runtime + u'/'));
}

TEST_F(RuntimeFolderTest, WithoutOneAPrivateFolderInTheHomeIsMade)
{
    EXPECT_EQ(privateRuntimeFolder(), fallback());
    // The made folder must be open to its owner only.
    EXPECT_EQ(modeOf(fallback()), 0700u);
}

TEST_F(RuntimeFolderTest, AFolderOthersCanEnterIsNotUsed)
{
    // 0755 lets group and others enter, which is enough for the folder to be rejected.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder("shared", 0755)));
    EXPECT_EQ(privateRuntimeFolder(), fallback());
}

TEST_F(RuntimeFolderTest, ALinkToAPrivateFolderIsNotUsed)
{
    const QString link = m_root.path() + QStringLiteral("/link");
    // The link's target has the right mode and is still rejected, so the check is on the link
    // itself.
    ASSERT_TRUE(QFile::link(folder("target", 0700), link));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(link));
    EXPECT_EQ(privateRuntimeFolder(), fallback());
}

TEST_F(RuntimeFolderTest, OurFallbackLeftOpenToOthersIsMadePrivateAgain)
{
    ASSERT_TRUE(QDir().mkdir(fallback()));
    // An existing fallback open to all is reused and tightened back to 0700, not abandoned.
    ASSERT_EQ(chmod(QFile::encodeName(fallback()).constData(), 0777), 0);
    EXPECT_EQ(privateRuntimeFolder(), fallback());
    EXPECT_EQ(modeOf(fallback()), 0700u);
}

TEST_F(RuntimeFolderTest, ALinkPlantedAsTheFallbackGivesNoFolder)
{
    // With the fallback taken by a link there is no third choice: no folder, no window channel
    // path, and the lock refuses with lockUnavailable set.
    ASSERT_TRUE(QFile::link(folder("elsewhere", 0700), fallback()));
    EXPECT_EQ(privateRuntimeFolder(), QString());
    EXPECT_EQ(windowChannelPath(QStringLiteral("quenvia")), QString());
    SingleInstance instance(uniqueName(QStringLiteral("QuenviaRuntime")));
    EXPECT_FALSE(instance.acquire());
    EXPECT_TRUE(instance.lockUnavailable());
}

// Another user's folder under the runtime name would take our sockets and locks: it is passed
// over, and the program still starts as the only instance.
TEST_F(RuntimeFolderTest, AnotherUsersFolderIsPassedOverAndTheStartGoesOn)
{
    // chown to another uid works only as root.
    if (geteuid() != 0)
        GTEST_SKIP() << "making a folder owned by another user needs root";
    const QString stranger = folder("runtime-stranger", 0700);
    ASSERT_EQ(chown(QFile::encodeName(stranger).constData(), kStranger, kStranger), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(stranger));

    // The stranger's folder has the right mode, so it is ownership that sends the choice to the
    // fallback, where the lock and the window server then work.
    EXPECT_EQ(privateRuntimeFolder(), fallback());
    SingleInstance instance(uniqueName(QStringLiteral("QuenviaRuntime")));
    EXPECT_TRUE(instance.acquire());
    EXPECT_FALSE(instance.lockUnavailable());
    WindowMessageServer window;
    EXPECT_TRUE(window.listen(uniqueName(QStringLiteral("QuenviaRuntimeWindow"))));
}

} // namespace
