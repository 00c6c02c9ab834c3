// The system settings values read from and written to a real settings file.
#include "settings/SystemOptions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets its own folder; m_path is declared after m_dir and m_settings after m_path, so
// each member is built from the ones before it.
class SystemOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Writes raw bytes so a test can start from any file content, bypassing the settings class.
    void write(const QByteArray &bytes)
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns an empty array when the file is missing, so a test can compare the exact bytes
    // written.
    QByteArray read() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("Brisvane.ini"));
    ProfileSettings m_settings{m_path};
};

TEST_F(SystemOptionsTest, WithoutAFileTheDialogDefaultsAreRead)
{
    const EnvironmentOptions environment = readEnvironmentOptions(m_settings);
    EXPECT_EQ(environment.tempDir, QString());
    EXPECT_EQ(environment.externalExe, QString());
    EXPECT_EQ(environment.doubleClick, 0);
    EXPECT_EQ(environment.rows, 2);
    EXPECT_EQ(environment.columns, 2);
    const OtherOptions other = readOtherOptions(m_settings);
    EXPECT_EQ(other.magnifierWidth, 200);
    EXPECT_EQ(other.magnifierHeight, 200);
    EXPECT_EQ(other.magnifierScale, 2);
    EXPECT_EQ(other.cineSpeed, 25);
}

// Reading clamps values into the offered ranges: 12 rows give 9, 0 columns give 1, DoubleClick 7
// gives 0, MagWidth 5000 gives 2000, and FilmRate -3 gives 1. Writing clamps too: 0 rows are
// stored as 1 and 40 columns as 9, never as zero.
TEST_F(SystemOptionsTest, ValuesOutsideTheOfferedRangesAreNeverWrittenBackAsZero)
{
    write("[Environment]\nDisplayRowNum=12\nDisplayColNum=0\nDoubleClick=7\n[Quenvia]\nMagWidth=5000\nFilmRate=-3\n");
    const EnvironmentOptions environment = readEnvironmentOptions(m_settings);
    EXPECT_EQ(environment.rows, 9);
    EXPECT_EQ(environment.columns, 1);
    EXPECT_EQ(environment.doubleClick, 0);
    const OtherOptions other = readOtherOptions(m_settings);
    EXPECT_EQ(other.magnifierWidth, 2000);
    EXPECT_EQ(other.cineSpeed, 1);

    EnvironmentOptions typed = environment;
    typed.rows = 0;
    typed.columns = 40;
    ASSERT_TRUE(writeSystemOptions(m_settings, typed, &other));
    EXPECT_EQ(m_settings.intValue(Setting::DisplayRows), 1);
    EXPECT_EQ(m_settings.intValue(Setting::DisplayColumns), 9);
    EXPECT_EQ(m_settings.intValue(Setting::MagnifierWidth), 2000);
    EXPECT_EQ(m_settings.intValue(Setting::CineSpeed), 1);
}

// Values inside the ranges, including a path with non-ASCII text, must come back unchanged.
TEST_F(SystemOptionsTest, EveryValueRoundTrips)
{
    const EnvironmentOptions environment{QStringLiteral("/var/tmp/影像/"), QStringLiteral("/usr/bin/env"), 1, 3, 4};
    const OtherOptions other{1000, 60, 8, 60};
    ASSERT_TRUE(writeSystemOptions(m_settings, environment, &other));
    const EnvironmentOptions readEnvironment = readEnvironmentOptions(m_settings);
    EXPECT_EQ(readEnvironment.tempDir, environment.tempDir);
    EXPECT_EQ(readEnvironment.externalExe, environment.externalExe);
    EXPECT_EQ(readEnvironment.doubleClick, 1);
    EXPECT_EQ(readEnvironment.rows, 3);
    EXPECT_EQ(readEnvironment.columns, 4);
    const OtherOptions readOther = readOtherOptions(m_settings);
    EXPECT_EQ(readOther.magnifierWidth, 1000);
    EXPECT_EQ(readOther.magnifierHeight, 60);
    EXPECT_EQ(readOther.magnifierScale, 8);
    EXPECT_EQ(readOther.cineSpeed, 60);
}

// With no other options, the existing section is kept byte for byte and only the [Environment]
// section is appended.
TEST_F(SystemOptionsTest, WithoutTheOtherOptionsOnlyTheEnvironmentSectionIsWritten)
{
    write("[Quenvia]\nMagWidth=300\n");
    ASSERT_TRUE(writeSystemOptions(m_settings, EnvironmentOptions(), nullptr));
    EXPECT_EQ(read(), QByteArray("[Quenvia]\nMagWidth=300\n[Environment]\nTempDir=\nExternalExe=\nDoubleClick=0\n"
                                 "DisplayRowNum=2\nDisplayColNum=2\n"));
}

// The file's folder does not exist, so the write must return false and create nothing.
TEST_F(SystemOptionsTest, AFileThatCannotBeReplacedIsReportedAndLeftAlone)
{
    const ProfileSettings inMissingFolder(m_dir.filePath(QStringLiteral("gone/Brisvane.ini")));
    EXPECT_FALSE(writeSystemOptions(inMissingFolder, EnvironmentOptions(), nullptr));
}

} // namespace
