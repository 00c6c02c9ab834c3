/*
 * Tests the per-user profile functions: defaults when nothing is stored, a round trip of an
 * integer and a Unicode path, and the leading-number rule for integers edited by hand. The fixture
 * points native user-scope QSettings at a fresh temporary folder in SetUp, before any profile
 * call, so profileFile() names the file those calls are expected to create.
 */
#include "platform/AppProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Points the per-user profile at a temporary folder, so the tests never touch the real user's.
class AppProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Native user-scope settings now resolve under the temporary folder for the rest of the
        // test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    QString profileFile() const { return m_dir.filePath("Brisvane/Quenvia.conf"); }

    QTemporaryDir m_dir;
};

TEST_F(AppProfileTest, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(GetProfileInt("System_Setup", "Display_Num", 0), 0);
    EXPECT_EQ(GetProfileInt("System_Setup", "Display_Num", 7), 7);
    EXPECT_EQ(GetProfileString("System_Setup", "Name", "none"), QString("none"));
    // A read that finds nothing must not create the file.
    EXPECT_FALSE(QFile::exists(profileFile()));
}

TEST_F(AppProfileTest, ValuesRoundTripUnderTheProgramsOwnName)
{
    ASSERT_TRUE(WriteProfileInt("System_Setup", "Display_Num", 2));
    ASSERT_TRUE(WriteProfileString("Recent File List", "File1", QString::fromUtf8("/data/病例/CT_small.dcm")));
    EXPECT_EQ(GetProfileInt("System_Setup", "Display_Num", 0), 2);
    EXPECT_EQ(GetProfileString("Recent File List", "File1", QString()), QString::fromUtf8("/data/病例/CT_small.dcm"));
    EXPECT_TRUE(QFile::exists(profileFile()));
}

TEST_F(AppProfileTest, HandEditedIntegersReadWithTheProfileRules)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("Brisvane"));
    QFile file(profileFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written by hand under the same folder and name, so the next reads parse these
    // raw lines.
    file.write("[System_Setup]\nDisplay_Num=3 screens\nBroken=abc\n");
    file.close();
    // "3 screens" gives 3 from its leading digits, while "abc" has no number at all and falls back
    // to the default 5.
    EXPECT_EQ(GetProfileInt("System_Setup", "Display_Num", 0), 3);
    EXPECT_EQ(GetProfileInt("System_Setup", "Broken", 5), 5);
}

} // namespace
