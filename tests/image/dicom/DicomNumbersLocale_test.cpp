// DICOM numbers are read and written the same whatever decimal separator the user's locale has.

#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomImage.h"
#include "image/formats/ImageFile.h"
#include "tests/support/CommaDecimalLocale.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <clocale>

namespace {

// The numbers the engine parses or formats, read back from one file. They are compared exactly,
// floats included, since the same file must give identical values under any locale.
struct Numbers {
    float rowSpacing = 0;
    float columnSpacing = 0;
    OFString windowCenter;
    OFString windowWidth;
    float sliceThickness = 0;

    bool operator==(const Numbers &o) const
    {
        return rowSpacing == o.rowSpacing && columnSpacing == o.columnSpacing && windowCenter == o.windowCenter &&
               windowWidth == o.windowWidth && sliceThickness == o.sliceThickness;
    }
};

// Lets googletest print both sides of a failed Numbers comparison.
void PrintTo(const Numbers &n, std::ostream *os)
{
    *os << n.rowSpacing << " " << n.columnSpacing << " " << n.windowCenter << " " << n.windowWidth << " "
        << n.sliceThickness;
}

// Opens the file through CImageFile and reads the spacing, the window strings and the slice
// thickness. A failed open is recorded as a non-fatal failure and a Numbers of zeroes and empty
// strings is returned, so the caller's comparison still runs.
Numbers NumbersOf(const QString &path)
{
    CImageFile file;
    QString reason;
    EXPECT_TRUE(file.Open(QFile::encodeName(path).constData(), &reason)) << reason.toStdString();
    Numbers numbers;
    if (!file.GetImage())
        return numbers;
    CDicomImage &image = *file.GetImage();
    DcmDataset *dataset = image.GetFileFormat()->getDataset();
    numbers.rowSpacing = image.GetRowSpacing();
    numbers.columnSpacing = image.GetColumnSpacing();
    // Read as text so that a comma written into the value would show.
    numbers.windowCenter = CDicomImage::FindString(dataset, DCM_WindowCenter, false);
    numbers.windowWidth = CDicomImage::FindString(dataset, DCM_WindowWidth, false);
    numbers.sliceThickness = file.GetInfo()->GetSliceThickness();
    return numbers;
}

class DicomNumbersLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDicomCodecs();
        ASSERT_TRUE(m_dir.isValid());
        DicomFixture fixture; // no window: the engine writes its min..max window back
        // Two values split by a backslash, both exact in binary: 3.25 is 13/4 and 1.796875 is
        // 115/64, so the float checks below compare exact values.
        fixture.pixelSpacing = "3.25\\1.796875";
        fixture.signedPixels = true;
        m_written = m_dir.filePath(QStringLiteral("spacing.dcm"));
        ASSERT_TRUE(writeDicomFixture(m_written, fixture));
    }

    QTemporaryDir m_dir;
    QString m_written;
};

TEST_F(DicomNumbersLocale, AreTheSameUnderACommaDecimalLocaleAsUnderC)
{
    const QStringList files = {m_written, pydicomFile(QStringLiteral("CT_small.dcm")),
                               pydicomFile(QStringLiteral("MR_small.dcm"))};
    std::vector<Numbers> underC;
    // The reference values are read under the C locale.
    std::setlocale(LC_ALL, "C");
    for (const QString &path : files)
        underC.push_back(NumbersOf(path));

    const CommaDecimalLocale comma;
    // Without a comma locale the test stops, rather than compare C with C.
    ASSERT_TRUE(comma.active()) << comma.problem();
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(NumbersOf(files[i]), underC[size_t(i)]) << files[i].toStdString();
}

TEST_F(DicomNumbersLocale, SpacingAndWrittenWindowAreExactUnderACommaDecimalLocale)
{
    const CommaDecimalLocale comma;
    ASSERT_TRUE(comma.active()) << comma.problem();
    const Numbers written = NumbersOf(m_written);
    EXPECT_FLOAT_EQ(written.rowSpacing, 3.25f);
    EXPECT_FLOAT_EQ(written.columnSpacing, 1.796875f);
    // A decimal string holds digits, a sign and a point only.
    for (const OFString &text : {written.windowCenter, written.windowWidth}) {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find(','), OFString_npos) << text;
    }
    // A corpus file's spacing must still parse under the comma locale; a parse that stopped at the
    // point would give 0 here.
    EXPECT_FLOAT_EQ(NumbersOf(pydicomFile(QStringLiteral("CT_small.dcm"))).rowSpacing, 0.661468f);
}

} // namespace
