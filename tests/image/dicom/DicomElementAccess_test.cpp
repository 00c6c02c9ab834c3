/*
 * Tests what CDicomImage reads from a loaded image and its static element helpers. The first group
 * writes fixtures or loads real files, then reads pixel spacing, samples per pixel and bit count.
 * The second group builds a DcmDataset in the ElementAccess fixture and calls FindString,
 * FindInteger and InsertElement on it directly. ElementAccess also holds a RecordingNotifier and a
 * LogCapture for each test, so a case can count the logged lines, and its TearDown fails any test
 * that raised a message. Parameterised cases get PrintTo overloads so gtest names them readably.
 */
#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomImage.h"
#include "platform/Notifier.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

namespace {

// ---- attribute readers of a loaded image

struct SpacingCase {
    // The Pixel Spacing text handed to the fixture, row value then column value; the nullopt case
    // expects both spacings to read as 0.
    std::optional<std::string> pixelSpacing;
    float rowSpacing;
    float columnSpacing;
};

class PixelSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(PixelSpacing, RowValueFirstColumnValueSecond)
{
    RegisterDicomCodecs();
    QTemporaryDir dir;
    DicomFixture fixture;
    fixture.pixelSpacing = GetParam().pixelSpacing;
    const QString path = dir.filePath("spacing.dcm");
    ASSERT_TRUE(writeDicomFixture(path, fixture));
    CDicomImage image;
    ASSERT_TRUE(image.Load(path.toStdString().c_str())) << image.GetLastError();
    // The notifier is created only after Load, and the check below expects the two spacing getters
    // to leave it empty.
    RecordingNotifier notifier;
    EXPECT_FLOAT_EQ(image.GetRowSpacing(), GetParam().rowSpacing);
    EXPECT_FLOAT_EQ(image.GetColumnSpacing(), GetParam().columnSpacing);
    EXPECT_TRUE(notifier.messages.empty());
}

// A single value such as "0.7" stands for both directions, and with no spacing text given both
// getters answer 0.
INSTANTIATE_TEST_SUITE_P(Values, PixelSpacing,
                         ::testing::Values(SpacingCase{"0.5\\0.6", 0.5f, 0.6f}, SpacingCase{"0.7", 0.7f, 0.7f},
                                           SpacingCase{std::nullopt, 0.0f, 0.0f}));

TEST(DicomAttributes, SamplesPerPixelAndBitCountOfRealFiles)
{
    RegisterDicomCodecs();
    CDicomImage grey;
    ASSERT_TRUE(grey.Load(pydicomFile("CT_small.dcm").toStdString().c_str()));
    EXPECT_EQ(grey.GetSamplesPerPixel(), 1);
    // Signed values with a rescale intercept need one bit more than the 16 stored.
    EXPECT_EQ(grey.GetBitCount(), 17);
    // The CT file stores the same spacing in both directions.
    EXPECT_FLOAT_EQ(grey.GetRowSpacing(), 0.661468f);
    EXPECT_FLOAT_EQ(grey.GetColumnSpacing(), 0.661468f);
    CDicomImage colour;
    // An RLE-compressed RGB file: three samples of eight bits each give the 24-bit count.
    ASSERT_TRUE(colour.Load(pydicomFile("SC_rgb_rle.dcm").toStdString().c_str()));
    EXPECT_EQ(colour.GetSamplesPerPixel(), 3);
    EXPECT_EQ(colour.GetBitCount(), 24);
}

// ---- look-ups on a dataset built here

// Failures are logged, never shown: the engine has no message boxes.
class ElementAccess : public ::testing::Test {
protected:
    // Runs after every test on this fixture, including the parameterised FindInteger and
    // InsertFailure suites, so none of them may raise a message box.
    void TearDown() override { EXPECT_TRUE(m_notifier.messages.empty()); }

    DcmDataset m_dataset;
    RecordingNotifier m_notifier;
    // Collects the lines the helpers log during one test; cases count them to prove that exactly
    // one failure was logged, and which element it names.
    LogCapture m_log;
};

TEST_F(ElementAccess, FindStringAnswersAllValuesOrNothing)
{
    // The whole multi-valued text comes back, backslashes included, not only the first value.
    ASSERT_TRUE(m_dataset.putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL").good());
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_ImageType, false), OFString("ORIGINAL\\PRIMARY\\AXIAL"));
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_PatientName, false), OFString(""));
    // A null item also answers the empty string, with no message.
    EXPECT_EQ(CDicomImage::FindString(nullptr, DCM_PatientName, false), OFString(""));
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ElementAccess, FindSearchesIntoSequencesOnlyWhenAsked)
{
    DcmItem *item = nullptr;
    // Creates the sequence with its first item; the two elements below go into that item, not into
    // the top level.
    ASSERT_TRUE(m_dataset.findOrCreateSequenceItem(DCM_ReferencedImageSequence, item).good());
    ASSERT_TRUE(item->putAndInsertString(DCM_WindowWidth, "350").good());
    ASSERT_TRUE(item->putAndInsertUint16(DCM_Rows, 12).good());
    // With the last argument false only the top level is searched, so nested values read as empty
    // or 0; with true the search reaches the item.
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_WindowWidth, false), OFString(""));
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_WindowWidth, true), OFString("350"));
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, DCM_Rows, false), 0);
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, DCM_Rows, true), 12);
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ElementAccess, FindStringOfASequenceNamesTheElement)
{
    DcmItem *item = nullptr;
    ASSERT_TRUE(m_dataset.findOrCreateSequenceItem(DCM_ReferencedImageSequence, item).good());
    // A sequence has no string value: the answer is empty, and exactly one log line names the
    // element by its dictionary name.
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_ReferencedImageSequence, false), OFString(""));
    ASSERT_EQ(m_log.lines().size(), 1);
    EXPECT_TRUE(m_log.lines()[0].contains(QStringLiteral("ReferencedImageSequence"))) << m_log.lines()[0].toStdString();
}

struct IntegerCase {
    DcmTagKey tag;
    const char *text;
    int expected;
};

// Lets gtest print each case as its tag name and text rather than as the raw bytes of the struct.
void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << DcmTag(c.tag).getTagName() << " " << c.text;
}

// Deriving from ElementAccess gives each parameterised case the same fresh dataset, the same log
// capture and the same empty-notifier check in TearDown.
class FindInteger : public ElementAccess, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(FindInteger, ReadsTheFirstValueAsItsRepresentationStoresIt)
{
    // putAndInsertString stores the text in the tag's dictionary representation, so each case
    // below tries a different integer VR.
    ASSERT_TRUE(m_dataset.putAndInsertString(GetParam().tag, GetParam().text).good());
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, GetParam().tag, false), GetParam().expected);
    EXPECT_TRUE(m_notifier.messages.empty());
}

// In the UL case only the first of the two values counts, and 70000 needs more than 16 bits; 65535
// is the largest US value.
INSTANTIATE_TEST_SUITE_P(Representations, FindInteger,
                         ::testing::Values(IntegerCase{DCM_InstanceNumber, "42", 42},           // IS
                                           IntegerCase{DCM_ReferencePixelX0, "-5", -5},         // SL
                                           IntegerCase{DCM_TagAngleSecondAxis, "-7", -7},       // SS
                                           IntegerCase{DCM_SimpleFrameList, "70000\\3", 70000}, // UL
                                           IntegerCase{DCM_Rows, "65535", 65535}));             // US

TEST_F(ElementAccess, FindIntegerOfAMissingElementIsQuietZero)
{
    // A missing element and a null dataset both answer 0 without raising a message.
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, DCM_SamplesPerPixel, false), 0);
    EXPECT_EQ(CDicomImage::FindInteger(nullptr, DCM_SamplesPerPixel, false), 0);
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ElementAccess, FindIntegerOfATextElementNamesTheElement)
{
    // Decimal-string and code-string elements are not integers, even when the text would parse as
    // a number.
    ASSERT_TRUE(m_dataset.putAndInsertString(DCM_SliceThickness, "2.5").good()); // DS
    ASSERT_TRUE(m_dataset.putAndInsertString(DCM_Modality, "CT").good());        // CS
    // Each refusal answers 0 and logs one line naming the element, in the order of the calls.
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, DCM_SliceThickness, false), 0);
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, DCM_Modality, false), 0);
    ASSERT_EQ(m_log.lines().size(), 2);
    EXPECT_TRUE(m_log.lines()[0].contains(QStringLiteral("SliceThickness")));
    EXPECT_TRUE(m_log.lines()[1].contains(QStringLiteral("Modality")));
}

TEST_F(ElementAccess, FindIntegerOfAnEmptyElementNamesTheElement)
{
    // An element that is present but has no value still answers 0, but unlike a missing one it is
    // logged.
    ASSERT_TRUE(m_dataset.insertEmptyElement(DCM_Rows).good());
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, DCM_Rows, false), 0);
    ASSERT_EQ(m_log.lines().size(), 1);
    EXPECT_TRUE(m_log.lines()[0].contains(QStringLiteral("Rows")));
}

// ---- insertion

TEST_F(ElementAccess, InsertElementPutsTheTextWithTheDictionaryRepresentation)
{
    // The text is converted by the tag's dictionary representation, so a multi-valued text is
    // accepted and Rows ends up as US, as checked below.
    EXPECT_TRUE(CDicomImage::InsertElement(&m_dataset, DCM_WindowWidth, "400\\1500", false));
    EXPECT_TRUE(CDicomImage::InsertElement(&m_dataset, DCM_Rows, "64", false));
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_WindowWidth, false), OFString("400\\1500"));
    EXPECT_EQ(CDicomImage::FindInteger(&m_dataset, DCM_Rows, false), 64);
    DcmElement *rows = nullptr;
    ASSERT_TRUE(m_dataset.findAndGetElement(DCM_Rows, rows).good());
    EXPECT_EQ(rows->ident(), EVR_US);
    EXPECT_TRUE(m_notifier.messages.empty());
}

TEST_F(ElementAccess, InsertElementReplacesOnlyWhenAsked)
{
    ASSERT_TRUE(CDicomImage::InsertElement(&m_dataset, DCM_WindowCenter, "40", false));
    // Without the replace flag an existing element is kept: the call answers false and logs one
    // line naming the element.
    EXPECT_FALSE(CDicomImage::InsertElement(&m_dataset, DCM_WindowCenter, "50", false));
    ASSERT_EQ(m_log.lines().size(), 1);
    EXPECT_TRUE(m_log.lines()[0].contains(QStringLiteral("WindowCenter")));
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_WindowCenter, false), OFString("40"));
    EXPECT_TRUE(CDicomImage::InsertElement(&m_dataset, DCM_WindowCenter, "50", true));
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_WindowCenter, false), OFString("50"));
}

TEST_F(ElementAccess, InsertingAnEmptyTextLeavesAnEmptyElement)
{
    ASSERT_TRUE(m_dataset.putAndInsertString(DCM_PatientName, "Doe^John").good());
    // With replace set, an empty text leaves the element present with no value instead of removing
    // it.
    EXPECT_TRUE(CDicomImage::InsertElement(&m_dataset, DCM_PatientName, "", true));
    EXPECT_TRUE(m_dataset.tagExists(DCM_PatientName));
    EXPECT_EQ(CDicomImage::FindString(&m_dataset, DCM_PatientName, false), OFString(""));
    EXPECT_TRUE(m_notifier.messages.empty());
}

struct InsertFailureCase {
    bool withItem;
    DcmTagKey tag;
    const char *value;
    const char *text; // part of the logged line
};

void PrintTo(const InsertFailureCase &c, std::ostream *os)
{
    *os << c.text;
}

class InsertFailure : public ElementAccess, public ::testing::WithParamInterface<InsertFailureCase> {};

TEST_P(InsertFailure, IsLoggedAndAnswersFalse)
{
    // withItem false passes a null item, which is the "no item" case.
    DcmItem *item = GetParam().withItem ? &m_dataset : nullptr;
    EXPECT_FALSE(CDicomImage::InsertElement(item, GetParam().tag, GetParam().value, true));
    ASSERT_EQ(m_log.lines().size(), 1);
    EXPECT_TRUE(m_log.lines()[0].contains(QString::fromUtf8(GetParam().text))) << m_log.lines()[0].toStdString();
    // card() counts the dataset's elements, so none of the failed insertions may have added one.
    EXPECT_EQ(m_dataset.card(), 0u);
}

// A null item, a tag InsertElement cannot insert, a sequence given text, and non-numeric text for
// US each fail with their own logged reason.
INSTANTIATE_TEST_SUITE_P(Failures, InsertFailure,
                         ::testing::Values(InsertFailureCase{false, DCM_WindowWidth, "400", "no item"},
                                           InsertFailureCase{true, DCM_Item, "1", "no such element"},
                                           InsertFailureCase{true, DCM_ReferencedImageSequence, "x",
                                                             "value not accepted"},
                                           InsertFailureCase{true, DCM_Rows, "many", "value not accepted"}));

// ---- text in a declared character set comes back as stored

TEST(DicomAttributes, PatientNameBytesComeBackAsStored)
{
    QTemporaryDir dir;
    DicomFixture fixture;
    // The fixture declares the character set beside the name; the reader must still hand the name
    // back unconverted.
    fixture.specificCharacterSet = "GB18030";
    fixture.patientName = "\xCD\xF5^\xD0\xA1\xC3\xF7"; // 王^小明 in GB18030
    const QString path = dir.filePath("name.dcm");
    ASSERT_TRUE(writeDicomFixture(path, fixture));
    CDicomImage image;
    ASSERT_TRUE(image.Load(path.toStdString().c_str())) << image.GetLastError();
    // GetFileFormat exposes the dataset as read, so the static helpers can run on a loaded image's
    // own data.
    DcmDataset *dataset = image.GetFileFormat()->getDataset();
    EXPECT_EQ(CDicomImage::FindString(dataset, DCM_SpecificCharacterSet, false), OFString("GB18030"));
    // Byte-for-byte equality: FindString returns the stored bytes without converting them from the
    // declared set.
    EXPECT_EQ(CDicomImage::FindString(dataset, DCM_PatientName, false), OFString("\xCD\xF5^\xD0\xA1\xC3\xF7"));
}

} // namespace
