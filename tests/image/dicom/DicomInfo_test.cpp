/*
 * Tests CDicomInfo, the header reader, against files written on the fly with DCMTK and against the
 * pydicom character-set corpus. Each test builds or finds a file, calls Load with either a path or
 * a dataset already read plus its path, and then checks the getters. Patient name and other texts
 * come back as QStrings converted from the stored bytes, whether the file declares a character set
 * or not. Absent values come back as an empty QString or 0.0f, and GetString leaves its output
 * alone when it misses. The last tests pin down what a failed Load keeps and what a later Load
 * replaces.
 */
#include "image/dicom/DicomInfo.h"

#include "tests/support/CharsetFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Elements = std::vector<std::pair<DcmTagKey, std::string>>;

// Writes a small header-only file with DCMTK; string values go in as the bytes given.
std::string writeHeader(const QTemporaryDir &dir, const char *name, const Elements &elements, bool metaHeader = true)
{
    // Both SOP UIDs go in first, so every written file carries them whatever the caller's element
    // list holds.
    DcmFileFormat file;
    DcmDataset *dataset = file.getDataset();
    dataset->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    dataset->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.9.7433.1.1");
    // c_str() hands DCMTK a NUL-terminated string, so a value would end at its first zero byte;
    // none of the byte strings used here hold one. EXPECT rather than ASSERT is used because
    // gtest's ASSERT macros need a function returning void.
    for (const auto &[tag, value] : elements)
        EXPECT_TRUE(dataset->putAndInsertString(tag, value.c_str()).good());
    // encodeName turns the QString path into local 8-bit filename bytes, the form DCMTK's char*
    // file API takes.
    const std::string path = QFile::encodeName(dir.filePath(QString::fromLatin1(name))).toStdString();
    // With a meta header the result is a full file in explicit little endian. Without one, only
    // the dataset is written, in implicit little endian with no preamble, which
    // BareDatasetReadsLikeAFile relies on when it expects EXS_LittleEndianImplicit back.
    const OFCondition written = metaHeader ? file.saveFile(path.c_str(), EXS_LittleEndianExplicit)
                                           : dataset->saveFile(path.c_str(), EXS_LittleEndianImplicit);
    EXPECT_TRUE(written.good()) << written.text();
    return path;
}

// Paths from the test-data helpers go through the same local encoding as writeHeader's, so Load
// sees identical bytes.
std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// Real files in many character sets: the patient name comes out as Unicode text.
struct CharsetCase {
    // Name of a corpus file, resolved by pydicomCharsetFile.
    const char *file;
    const char *expectedName; // UTF-8
};

class DicomInfoCharsetFiles : public ::testing::TestWithParam<CharsetCase> {};

// The expected text is UTF-8 source and is turned into a QString before the comparison, so the
// check is on Unicode code points, not bytes.
TEST_P(DicomInfoCharsetFiles, PatientNameIsUnicode)
{
    CDicomInfo info;
    ASSERT_TRUE(info.Load(localPath(pydicomCharsetFile(QString::fromLatin1(GetParam().file))).c_str()));
    EXPECT_EQ(info.GetPatientName(), QString::fromUtf8(GetParam().expectedName));
}

// Names with '=' keep every component group, including an empty trailing one, as chrX1 and chrX2
// show with their final '='.
INSTANTIATE_TEST_SUITE_P(PydicomCorpus, DicomInfoCharsetFiles,
                         ::testing::Values(CharsetCase{"chrFren.dcm", "Buc^Jérôme"},                 // ISO_IR 100
                                           CharsetCase{"chrGerm.dcm", "Äneas^Rüdiger"},              // ISO_IR 100
                                           CharsetCase{"chrGreek.dcm", "Διονυσιος"},                 // ISO_IR 126
                                           CharsetCase{"chrArab.dcm", "قباني^لنزار"},                // ISO_IR 127
                                           CharsetCase{"chrHbrw.dcm", "שרון^דבורה"},                 // ISO_IR 138
                                           CharsetCase{"chrRuss.dcm", "Люкceмбypг"},                 // ISO_IR 144
                                           CharsetCase{"chrI2.dcm", "Hong^Gildong=洪^吉洞=홍^길동"}, // ISO 2022 IR 149
                                           CharsetCase{"chrKoreanMulti.dcm", "김희중"},              // ISO 2022 IR 149
                                           CharsetCase{"chrX1.dcm", "Wang^XiaoDong=王^小東="},       // ISO_IR 192
                                           CharsetCase{"chrX2.dcm", "Wang^XiaoDong=王^小东="}));     // GB18030

TEST(DicomInfoCharset, SetTheConverterLacksKeepsTheFileReadable)
{
    // glibc's iconv has no JIS X 0208 (ISO 2022 IR 87): the values stay as stored.
    CDicomInfo info;
    ASSERT_TRUE(info.Load(localPath(pydicomCharsetFile(QStringLiteral("chrH31.dcm"))).c_str()));
    // Only the prefix before the first '=' is compared, because the groups after it stay in their
    // stored bytes.
    EXPECT_TRUE(info.GetPatientName().startsWith(QStringLiteral("Yamada^Tarou=")));
}

// Files written here with Chinese names in the encodings Chinese systems produce.
struct WrittenCharsetCase {
    // Becomes the generated test name through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char *label;
    const char *specificCharacterSet; // nullptr: the file names none
    // Stored as written; writeHeader passes these bytes to DCMTK unchanged.
    std::string nameBytes;
    const char *expectedName; // UTF-8
};

class DicomInfoWrittenCharset : public ::testing::TestWithParam<WrittenCharsetCase> {};

TEST_P(DicomInfoWrittenCharset, PatientNameIsUnicode)
{
    // Cases with a null character set leave (0008,0005) out, so the reader must decide from the
    // value bytes alone; GbkUndeclared, Utf8Undeclared and Ascii take that path.
    const WrittenCharsetCase &c = GetParam();
    QTemporaryDir dir;
    Elements elements{{DCM_PatientName, c.nameBytes}};
    if (c.specificCharacterSet)
        elements.insert(elements.begin(), {DCM_SpecificCharacterSet, c.specificCharacterSet});
    CDicomInfo info;
    ASSERT_TRUE(info.Load(writeHeader(dir, "charset.dcm", elements).c_str()));
    EXPECT_EQ(info.GetPatientName(), QString::fromUtf8(c.expectedName));
}

// In Iso2022Ir58 the leading backslash makes the first character-set value empty, so the Latin
// group before '=' is read in the default repertoire and only the escaped groups use GB 2312.
INSTANTIATE_TEST_SUITE_P(Chinese, DicomInfoWrittenCharset,
                         ::testing::Values(
                             // 张三 in GBK: D5 C5 C8 FD.
                             WrittenCharsetCase{"GbkDeclared", "GBK", "\xD5\xC5^\xC8\xFD", "张^三"},
                             WrittenCharsetCase{"GbkUndeclared", nullptr, "\xD5\xC5^\xC8\xFD", "张^三"},
                             WrittenCharsetCase{"Gb18030", "GB18030", "\xD5\xC5^\xC8\xFD", "张^三"},
                             // The same name in UTF-8 without a declared set stays as it is.
                             WrittenCharsetCase{"Utf8Undeclared", nullptr, "\xE5\xBC\xA0^\xE4\xB8\x89", "张^三"},
                             WrittenCharsetCase{"Utf8Declared", "ISO_IR 192", "\xE5\xBC\xA0^\xE4\xB8\x89", "张^三"},
                             // GB 2312 through ISO 2022 code extensions: ESC $ ) A designates it into G1.
                             WrittenCharsetCase{"Iso2022Ir58", "\\ISO 2022 IR 58",
                                                "Zhang^San=\x1B$)A\xD5\xC5^\x1B$)A\xC8\xFD", "Zhang^San=张^三"},
                             WrittenCharsetCase{"Latin1", "ISO_IR 100", "M\xFCller^J\xF6rg", "Müller^Jörg"},
                             WrittenCharsetCase{"Ascii", nullptr, "Smith^John", "Smith^John"}),
                         [](const ::testing::TestParamInfo<WrittenCharsetCase> &info) {
                             // The label must be a valid gtest name, so labels use letters and
                             // digits only.
                             return std::string(info.param.label);
                         });

// Only the first character of the institution name is checked, because the bytes after the bad
// pair are left in whatever form the reader keeps for an unconvertible value.
TEST(DicomInfoCharset, OneUnconvertibleValueKeepsTheOthersConverted)
{
    QTemporaryDir dir;
    // 0x81 0x20 is no GBK character: that value stays as stored, the name is still converted.
    const std::string path = writeHeader(
        dir, "broken.dcm",
        {{DCM_SpecificCharacterSet, "GBK"}, {DCM_PatientName, "\xD5\xC5^\xC8\xFD"}, {DCM_InstitutionName, "A\x81 B"}});
    CDicomInfo info;
    ASSERT_TRUE(info.Load(path.c_str()));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("张^三"));
    EXPECT_TRUE(info.GetInstitutionName().startsWith(QLatin1Char('A')));
}

// GetImageNumber answers Instance Number, and Series Number is never written, so its getter must
// answer an empty QString rather than fail. Slice thickness "2.5" is parsed to 2.5f.
TEST(DicomInfo, GettersAnswerTheStoredTexts)
{
    QTemporaryDir dir;
    const std::string path = writeHeader(dir, "header.dcm",
                                         {{DCM_PatientName, "Doe^Jane^^Dr"},
                                          {DCM_PatientID, "ID-42"},
                                          {DCM_StudyDate, "20240131"},
                                          {DCM_InstanceNumber, "7"},
                                          {DCM_Manufacturer, "Acme"},
                                          {DCM_InstitutionName, "General Hospital"},
                                          {DCM_SliceThickness, "2.5"}});
    CDicomInfo info;
    ASSERT_TRUE(info.Load(path.c_str()));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("Doe^Jane^^Dr")); // components as stored
    EXPECT_EQ(info.GetPatientID(), QStringLiteral("ID-42"));
    EXPECT_EQ(info.GetStudyDate(), QStringLiteral("20240131"));
    EXPECT_EQ(info.GetImageNumber(), QStringLiteral("7"));
    EXPECT_EQ(info.GetManufacturer(), QStringLiteral("Acme"));
    EXPECT_EQ(info.GetSeriesNumber(), QString()); // absent
    EXPECT_EQ(info.GetInstitutionName(), QStringLiteral("General Hospital"));
    EXPECT_FLOAT_EQ(info.GetSliceThickness(), 2.5f);
    // GetPath answers the exact path string given to Load.
    EXPECT_EQ(info.GetPath(), OFString(path.c_str()));
}

// GetString takes the tag as group << 16 | element and a zero-based value index: (0008,0008) holds
// three values, so index 2 gives "AXIAL" and index 3 runs past them. (0010,0010) is never written,
// and neither miss touches the output.
TEST(DicomInfo, GetStringReadsAnyValueAndLeavesTheOutputAloneWhenMissing)
{
    QTemporaryDir dir;
    const std::string path = writeHeader(dir, "values.dcm", {{DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL"}});
    CDicomInfo info;
    ASSERT_TRUE(info.Load(path.c_str()));
    QString value = QStringLiteral("untouched");
    EXPECT_TRUE(info.GetString(0x00080008, value, 2));
    EXPECT_EQ(value, QStringLiteral("AXIAL"));
    value = QStringLiteral("untouched");
    EXPECT_FALSE(info.GetString(0x00080008, value, 3));
    EXPECT_FALSE(info.GetString(0x00100010, value, 0));
    EXPECT_EQ(value, QStringLiteral("untouched"));
    // No Slice Thickness is written here, so the getter falls back to 0.0f.
    EXPECT_FLOAT_EQ(info.GetSliceThickness(), 0.0f);
}

TEST(DicomInfo, BareDatasetReadsLikeAFile)
{
    QTemporaryDir dir;
    // Written with metaHeader false and a name without extension, so Load must find the encoding
    // from the dataset bytes alone.
    const std::string path = writeHeader(dir, "bare", {{DCM_PatientName, "Bare^Data"}, {DCM_SeriesNumber, "3"}}, false);
    CDicomInfo info;
    ASSERT_TRUE(info.Load(path.c_str()));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("Bare^Data"));
    EXPECT_EQ(info.GetSeriesNumber(), QStringLiteral("3"));
    EXPECT_EQ(info.GetTransferSyntax(), EXS_LittleEndianImplicit);
}

TEST(DicomInfo, RealCorpusFileReadsItsPatient)
{
    CDicomInfo info;
    ASSERT_TRUE(info.Load(localPath(pydicomFile(QStringLiteral("CT_small.dcm"))).c_str()));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("CompressedSamples^CT1"));
    EXPECT_EQ(info.GetTransferSyntax(), EXS_LittleEndianExplicit);
}

// A dataset the image has already read: the header reader converts a copy of it and leaves the
// dataset, pixel data included, as it was.
TEST(DicomInfo, DatasetAlreadyReadIsCopiedNotChanged)
{
    QTemporaryDir dir;
    const std::string path =
        writeHeader(dir, "read.dcm", {{DCM_SpecificCharacterSet, "GBK"}, {DCM_PatientName, "\xD5\xC5^\xC8\xFD"}});
    // The file is loaded separately, and pixel data is added after loading to show what the copy
    // leaves out.
    DcmFileFormat file;
    ASSERT_TRUE(file.loadFile(path.c_str()).good());
    DcmDataset *dataset = file.getDataset();
    ASSERT_TRUE(dataset->putAndInsertUint8Array(DCM_PixelData, reinterpret_cast<const Uint8 *>("\1\2\3\4"), 4).good());

    CDicomInfo info;
    // This overload takes the dataset and a path; the path is only recorded for GetPath, and the
    // file is not read again.
    ASSERT_TRUE(info.Load(*dataset, path.c_str()));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("张^三"));
    EXPECT_EQ(info.GetTransferSyntax(), EXS_LittleEndianExplicit);
    EXPECT_EQ(info.GetPath(), OFString(path.c_str()));
    QString value;
    // (7FE0,0010) is Pixel Data, which the copy leaves out.
    EXPECT_FALSE(info.GetString(0x7FE00010, value, 0)); // pixel data is not copied

    // The caller's dataset still holds the GBK bytes, so the conversion happened on the copy only.
    OFString stored;
    ASSERT_TRUE(dataset->findAndGetOFString(DCM_PatientName, stored).good());
    EXPECT_EQ(stored, OFString("\xD5\xC5^\xC8\xFD"));
    EXPECT_TRUE(dataset->tagExists(DCM_PixelData));
}

TEST(DicomInfo, ValueLeftInTheFileIsReadWhenAskedFor)
{
    // The toolkit leaves values past its read length in the file; the copy still reaches them
    // after the dataset it came from is gone.
    QTemporaryDir dir;
    // 6000 bytes is larger than the 4096-byte read length used below, so DCMTK leaves this value
    // in the file instead of loading it.
    const std::string comments(6000, 'c');
    const std::string path = writeHeader(dir, "long.dcm", {{DCM_ImageComments, comments}});
    CDicomInfo info;
    {
        DcmFileFormat file;
        ASSERT_TRUE(file.loadFile(path.c_str(), EXS_Unknown, EGL_noChange, 4096).good());
        ASSERT_TRUE(info.Load(*file.getDataset(), path.c_str()));
    }
    QString value;
    // (0020,4000) is Image Comments, the long value written above.
    ASSERT_TRUE(info.GetString(0x00204000, value, 0));
    EXPECT_EQ(value.toStdString(), comments);
}

TEST(DicomInfo, UnreadableFileFailsAndKeepsThePreviousCopy)
{
    QTemporaryDir dir;
    const std::string good = writeHeader(dir, "good.dcm", {{DCM_PatientName, "Kept^Name"}});
    CDicomInfo info;
    ASSERT_TRUE(info.Load(good.c_str()));
    // Both a missing file and a null path must fail without clearing what the first Load stored.
    EXPECT_FALSE(info.Load(localPath(dir.filePath(QStringLiteral("missing.dcm"))).c_str()));
    EXPECT_FALSE(info.Load(nullptr));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("Kept^Name"));
    EXPECT_EQ(info.GetPath(), OFString(good.c_str()));
}

TEST(DicomInfo, ALaterLoadAnswersItsOwnValues)
{
    QTemporaryDir dir;
    const std::string first =
        writeHeader(dir, "first.dcm", {{DCM_PatientName, "First^Name"}, {DCM_SliceThickness, "1"}});
    const std::string second = writeHeader(dir, "second.dcm", {{DCM_PatientName, "Second^Name"}});
    CDicomInfo info;
    // Before any Load the getters answer empty.
    EXPECT_EQ(info.GetPatientName(), QString());
    ASSERT_TRUE(info.Load(first.c_str()));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("First^Name"));
    EXPECT_FLOAT_EQ(info.GetSliceThickness(), 1.0f);
    ASSERT_TRUE(info.Load(second.c_str()));
    EXPECT_EQ(info.GetPatientName(), QStringLiteral("Second^Name"));
    // The second file has no Slice Thickness, so 0.0f here shows that the value from the first
    // file does not carry over.
    EXPECT_FLOAT_EQ(info.GetSliceThickness(), 0.0f);
}

TEST(DicomInfo, NothingLoadedAnswersEmptyTexts)
{
    CDicomInfo info;
    // IsDicom starts true on a fresh object and follows SetIsDicom without any Load.
    EXPECT_TRUE(info.IsDicom());
    info.SetIsDicom(false);
    EXPECT_FALSE(info.IsDicom());
    EXPECT_EQ(info.GetPatientName(), QString());
    EXPECT_FLOAT_EQ(info.GetSliceThickness(), 0.0f);
}
