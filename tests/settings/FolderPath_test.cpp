// Checks of folder paths for the folder chooser: names, paths, creation and writability.
#include "settings/FolderPath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A folder name and whether IsValidFolderName must accept it.
struct NameCase {
    const char *name;
    bool valid;
};

class FolderName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FolderName, IsJudgedAsTheWindowsSideWould)
{
    EXPECT_EQ(IsValidFolderName(QString::fromUtf8(GetParam().name)), GetParam().valid) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, FolderName,
                         ::testing::Values(NameCase{"TEMP", true}, NameCase{"临时 目录", true}, NameCase{"a.b", true},
                                           NameCase{"", false}, NameCase{".", false}, NameCase{"..", false},
                                           NameCase{" lead", false}, NameCase{"trail\t", false},
                                           NameCase{"name.", false}, NameCase{"a*b", false}, NameCase{"a?b", false},
                                           NameCase{"a\"b", false}, NameCase{"a:b", false}, NameCase{"a\\b", false},
                                           NameCase{"a|b", false}, NameCase{"a<b>", false}, NameCase{"a\nb", false}));

class FolderPathTest : public ::testing::Test {
protected:
    // A failed temporary folder would make every path below meaningless, so set-up stops the test.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
};

// Creation is asked for (second argument true) and writing is not (third false). Empty, relative,
// trailing-slash, doubled-slash, "." or ".." paths, drive paths and a regular file are all
// Invalid. The last check proves that the "//x" and "/./x" forms created nothing.
TEST_F(FolderPathTest, PathsThatAreNotPlainAbsoluteFolderPathsAreInvalid)
{
    QFile file(path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString &bad : {QString(), QStringLiteral("relative/dir"), m_dir.path() + QStringLiteral("/"),
                               m_dir.path() + QStringLiteral("//x"), m_dir.path() + QStringLiteral("/./x"),
                               m_dir.path() + QStringLiteral("/../x"), QStringLiteral("C:\\Temp"), path("file")})
        EXPECT_EQ(CheckFolderPath(bad, true, false), FolderCheck::Invalid) << bad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/x")));
}

TEST_F(FolderPathTest, AnExistingFolderAndTheRootAreGood)
{
    EXPECT_EQ(CheckFolderPath(m_dir.path(), false, true), FolderCheck::Good);
    EXPECT_EQ(CheckFolderPath(QStringLiteral("/"), false, false), FolderCheck::Good);
}

// With the second argument false a missing folder is only reported. With true the whole nested
// chain is made and the result is Good.
TEST_F(FolderPathTest, AMissingFolderIsMadeOnlyWhenAsked)
{
    const QString nested = path("new/deeper");
    EXPECT_EQ(CheckFolderPath(nested, false, true), FolderCheck::Missing);
    EXPECT_FALSE(QFileInfo::exists(nested));
    EXPECT_EQ(CheckFolderPath(nested, true, true), FolderCheck::Good);
    EXPECT_TRUE(QFileInfo(nested).isDir());
}

// A folder under a regular file cannot be made, and the result stays Missing, not Invalid.
TEST_F(FolderPathTest, AFolderThatCannotBeMadeStaysMissing)
{
    QFile file(path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(CheckFolderPath(path("file/below"), true, false), FolderCheck::Missing);
}

// The folder has owner read and execute only, so it is NotWritable only when the third argument
// asks for writing. Restoring write at the end lets QTemporaryDir delete it.
TEST_F(FolderPathTest, AReadOnlyFolderIsRefusedWhereFilesMustBeMade)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser can write everywhere";
    const QString locked = path("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(CheckFolderPath(locked, false, true), FolderCheck::NotWritable);
    EXPECT_EQ(CheckFolderPath(locked, false, false), FolderCheck::Good);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
