/*
 * Checks how CImageFile picks a reader and what it keeps. ImageFormatForPath is tested alone
 * against a table of paths; the other tests write real files into a TempFolder and go through
 * Open, GetImage, GetInfo, GetPath and Close. The format comes only from the last extension of the
 * last path component, in any letter case, and every other name in the table falls to the DICOM
 * reader. A failed Open must leave the image, header reader and path from the earlier Open in
 * place.
 */
#include "image/formats/BmpImage.h"
#include "image/formats/ImageFile.h"
#include "image/formats/JpegImage.h"
#include "image/formats/SeqImage.h"

#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <string>

// One table row: a path and the format ImageFormatForPath must return for it.
struct FormatCase {
    const char *path;
    ImageFormat format;
};

class FormatChoice : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatChoice, ComesFromTheFileNamesExtension)
{
    // The path is streamed after the check so a failing row names itself in the output.
    EXPECT_EQ(ImageFormatForPath(GetParam().path), GetParam().format) << GetParam().path;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paths, FormatChoice,
    ::testing::Values(FormatCase{"/data/a.bmp", ImageFormat::Bmp},
                      FormatCase{"/data/a.BMP", ImageFormat::Bmp},
                      FormatCase{"/data/a.Bmp", ImageFormat::Bmp},
                      FormatCase{"/data/a.jpg", ImageFormat::Jpeg},
                      FormatCase{"/data/a.JPG", ImageFormat::Jpeg},
                      FormatCase{"/data/a.jpeg", ImageFormat::Jpeg},
                      FormatCase{"/data/a.JpEg", ImageFormat::Jpeg},
                      FormatCase{"/data/cine.seq", ImageFormat::Seq},
                      FormatCase{"/data/CINE.SEQ", ImageFormat::Seq},
                      FormatCase{"relative.bmp", ImageFormat::Bmp},
                      FormatCase{"/data/image", ImageFormat::Dicom},
                      FormatCase{"/data/a.dcm", ImageFormat::Dicom},
                      FormatCase{"/data/1.2.840.113619.2.55.3", ImageFormat::Dicom},
                      FormatCase{"/data/a.jpe", ImageFormat::Dicom},
                      FormatCase{"/data/a.bmpx", ImageFormat::Dicom},
                      FormatCase{"/data/a.", ImageFormat::Dicom},
                      FormatCase{"", ImageFormat::Dicom},
                      // Dots in folder names do not count.
                      FormatCase{"/data/v1.BMP/scan", ImageFormat::Dicom},
                      FormatCase{"/my.folder/a.bmp", ImageFormat::Bmp},
                      FormatCase{"/studies.jpg/", ImageFormat::Dicom},
                      // The last extension of the name decides.
                      FormatCase{"/data/a.img.bmp", ImageFormat::Bmp},
                      FormatCase{"/data/a.bmp.dcm", ImageFormat::Dicom}));
// clang-format on

namespace {

// Owns a QTemporaryDir, so every file made through path() is removed when the TempFolder goes out
// of scope; paths must be used before then.
class TempFolder {
public:
    // Path of `name` inside the temporary folder (name may hold sub-folders, which are made).
    std::string path(const QString &name) const
    {
        const QString full = m_dir.filePath(name);
        // QImage::save and QFile::copy do not create folders, so the parent of names such as
        // "Mixed.Case/Scan.Bmp" is made here first.
        QDir().mkpath(QFileInfo(full).path());
        // encodeName gives the local 8-bit file-name bytes, so the returned string can go to Open
        // as a plain C string.
        return QFile::encodeName(full).toStdString();
    }

private:
    QTemporaryDir m_dir;
};

// QFile::copy refuses to overwrite an existing file, so each destination passed here must be new.
bool copyCorpusFile(const QString &corpusName, const std::string &to)
{
    return QFile::copy(pydicomFile(corpusName), QString::fromStdString(to));
}

} // namespace

TEST(ImageFile, OpensEachFormatWithItsClassAndKeepsThePath)
{
    TempFolder folder;
    // The dot in the folder name and the mixed-case extension test two rules at once: only ".Bmp"
    // counts, and the path reported back keeps its letter case.
    const std::string bmp = folder.path(QStringLiteral("Mixed.Case/Scan.Bmp"));
    const std::string jpeg = folder.path(QStringLiteral("photo.JPEG"));
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(bmp), "BMP"));
    ASSERT_TRUE(picture.save(QString::fromStdString(jpeg), "JPEG"));
    const std::string seq = folder.path(QStringLiteral("cine.seq"));
    {
        // The block's end closes the QFile, flushing the bytes before CImageFile reads them; the
        // length 24 is passed because the literal holds zero bytes that would otherwise end it
        // early.
        QFile file(QString::fromStdString(seq));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Header: width 4, height 1, 8 bits, frame size 4, one frame; then the frame.
        file.write(QByteArray("\0\0\4\0\1\0\x08\0\0\0\4\0\0\0\1\0\0\0\0\0abcd", 24));
    }

    CImageFile bmpFile;
    ASSERT_TRUE(bmpFile.Open(bmp.c_str()));
    EXPECT_EQ(bmpFile.GetPath(), OFString(bmp.c_str())); // never changed to capitals
    // dynamic_cast yields non-null only when the object is a CBmpImage or derives from it, which
    // proves the extension picked the bitmap reader.
    EXPECT_NE(dynamic_cast<CBmpImage *>(bmpFile.GetImage()), nullptr);
    ASSERT_NE(bmpFile.GetInfo(), nullptr);
    // A non-DICOM image still gets a header reader, which reports that it is not DICOM.
    EXPECT_FALSE(bmpFile.GetInfo()->IsDicom());

    CImageFile jpegFile;
    ASSERT_TRUE(jpegFile.Open(jpeg.c_str()));
    EXPECT_NE(dynamic_cast<CJpegImage *>(jpegFile.GetImage()), nullptr);
    EXPECT_FALSE(jpegFile.GetInfo()->IsDicom());

    CImageFile seqFile;
    ASSERT_TRUE(seqFile.Open(seq.c_str()));
    EXPECT_NE(dynamic_cast<CSeqImage *>(seqFile.GetImage()), nullptr);
    EXPECT_FALSE(seqFile.GetInfo()->IsDicom());
}

// The folder "v1.BMP" has an extension-like name, but the file "scan" has none, so the DICOM
// reader must be chosen.
TEST(ImageFile, DicomFileInADottedFolderOpensAsDicom)
{
    TempFolder folder;
    const std::string path = folder.path(QStringLiteral("v1.BMP/scan"));
    ASSERT_TRUE(copyCorpusFile(QStringLiteral("CT_small.dcm"), path));
    CImageFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // typeid demands the exact class, so a BMP, JPEG or SEQ reader, which GetImage also returns
    // through this pointer type, would fail here.
    EXPECT_EQ(typeid(*file.GetImage()), typeid(CDicomImage));
    ASSERT_NE(file.GetInfo(), nullptr);
    EXPECT_TRUE(file.GetInfo()->IsDicom());
    EXPECT_EQ(file.GetInfo()->GetPatientName(), QStringLiteral("CompressedSamples^CT1"));
    EXPECT_EQ(file.GetPath(), OFString(path.c_str()));
}

// The header reader takes its attributes from the dataset the image read, in any transfer syntax:
// it converts its own copy to Unicode and leaves the image's stored bytes alone.
class OpenedHeader : public ::testing::TestWithParam<E_TransferSyntax> {};

// The same GBK-encoded file is written in each transfer syntax of the instantiation, including a
// deflated one.
TEST_P(OpenedHeader, ComesConvertedFromTheImagesDataset)
{
    TempFolder folder;
    const std::string path = folder.path(QStringLiteral("gbk.dcm"));
    DicomFixture fixture;
    fixture.specificCharacterSet = "GBK";
    fixture.patientName = "\xD5\xC5^\xC8\xFD"; // 张^三
    fixture.transferSyntax = GetParam();
    ASSERT_TRUE(writeDicomFixture(QString::fromStdString(path), fixture));

    CImageFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CDicomInfo *info = file.GetInfo();
    EXPECT_EQ(info->GetPatientName(), QStringLiteral("张^三"));
    EXPECT_EQ(info->GetTransferSyntax(), GetParam());
    EXPECT_EQ(info->GetPath(), OFString(path.c_str()));
    OFString stored;
    // findAndGetOFString reads the element as stored, without character set conversion, so the
    // original GBK bytes must come back.
    ASSERT_TRUE(file.GetImage()->GetFileFormat()->getDataset()->findAndGetOFString(DCM_PatientName, stored).good());
    EXPECT_EQ(stored, OFString("\xD5\xC5^\xC8\xFD"));
}

INSTANTIATE_TEST_SUITE_P(TransferSyntaxes, OpenedHeader,
                         ::testing::Values(EXS_LittleEndianExplicit, EXS_LittleEndianImplicit,
                                           EXS_DeflatedLittleEndianExplicit));

TEST(ImageFile, WrongContentForTheExtensionFailsAndKeepsWhatWasOpen)
{
    TempFolder folder;
    const std::string dicom = folder.path(QStringLiteral("ct.dcm"));
    ASSERT_TRUE(copyCorpusFile(QStringLiteral("CT_small.dcm"), dicom));
    const std::string dicomNamedBmp = folder.path(QStringLiteral("ct.bmp"));
    // DICOM content under a ".bmp" name goes to the bitmap reader and fails; the content does not
    // override the extension.
    ASSERT_TRUE(copyCorpusFile(QStringLiteral("CT_small.dcm"), dicomNamedBmp));
    const std::string bitmapWithoutExtension = folder.path(QStringLiteral("picture"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real bitmap without an extension goes to the DICOM reader and fails the same way.
    ASSERT_TRUE(picture.save(QString::fromStdString(bitmapWithoutExtension), "BMP"));

    CImageFile file;
    ASSERT_TRUE(file.Open(dicom.c_str()));
    // The pointers are kept so the later checks prove the very same objects survive four failed
    // Opens.
    CDicomImage *image = file.GetImage();
    CDicomInfo *info = file.GetInfo();
    EXPECT_FALSE(file.Open(dicomNamedBmp.c_str()));
    EXPECT_FALSE(file.Open(bitmapWithoutExtension.c_str()));
    EXPECT_FALSE(file.Open(folder.path(QStringLiteral("missing.jpg")).c_str()));
    // A null path is refused like any other unopenable path.
    EXPECT_FALSE(file.Open(nullptr));
    EXPECT_EQ(file.GetImage(), image);
    EXPECT_EQ(file.GetInfo(), info);
    EXPECT_EQ(file.GetPath(), OFString(dicom.c_str()));
}

TEST(ImageFile, CloseDropsImageAndHeaderReader)
{
    TempFolder folder;
    const std::string path = folder.path(QStringLiteral("ct.dcm"));
    ASSERT_TRUE(copyCorpusFile(QStringLiteral("CT_small.dcm"), path));
    CImageFile file;
    // A fresh object has no image, no header reader and an empty path.
    EXPECT_EQ(file.GetImage(), nullptr);
    EXPECT_EQ(file.GetInfo(), nullptr);
    EXPECT_EQ(file.GetPath(), OFString());
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetImage(), nullptr);
    EXPECT_EQ(file.GetInfo(), nullptr);
    // Closing an already closed file still answers true.
    EXPECT_TRUE(file.Close());
}
