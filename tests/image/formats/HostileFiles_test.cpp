// Files that are not what their name promises: FIFOs, devices and folders under an image's name,
// a file swapped after it was checked, and links planted where we write.
#include "image/dicom/DicomFileRead.h"
#include "image/dicom/DicomImage.h"
#include "image/files/OpenFile.h"
#include "image/files/WholeFile.h"
#include "image/formats/BmpImage.h"
#include "image/formats/JpegImage.h"
#include "image/formats/SeqImage.h"

#include "tests/support/DicomBytes.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <dcmtk/dcmdata/dcdeftag.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Loader = std::function<bool(const char *path)>;

struct NamedLoader {
    const char *name;
    Loader load;
};

// Each loader builds a fresh image and only reports whether Load succeeded.
const NamedLoader kLoaders[] = {
    {"DICOM", [](const char *path) { return CDicomImage().Load(path); }},
    {"bitmap", [](const char *path) { return CBmpImage().Load(path); }},
    {"JPEG", [](const char *path) { return CJpegImage().Load(path); }},
    {"SEQ", [](const char *path) { return CSeqImage().Load(path); }},
};

// A FIFO nobody writes to: a blocking open would wait on it forever.
TEST(HostileFiles, NonRegularFilesAreRefusedWithoutWaiting)
{
    TempFiles files;
    const std::string fifo = files.path("image.dcm");
    // A FIFO with no writer, under a DICOM file name.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // An empty name gives the temporary folder itself, a directory where a file is expected.
    const std::string folder = files.path("");
    const char *const targets[] = {fifo.c_str(), "/dev/zero", folder.c_str()};
    for (const NamedLoader &loader : kLoaders)
        for (const char *target : targets)
            EXPECT_FALSE(loader.load(target)) << loader.name << " " << target;
}

TEST(HostileFiles, OpenFileSaysWhyItRefusedAFifo)
{
    TempFiles files;
    const std::string fifo = files.path("image.dcm");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const OpenFile file(fifo.c_str());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Failure(), "不是普通文件");
    CDicomImage image;
    EXPECT_FALSE(image.Load(fifo.c_str()));
    EXPECT_EQ(image.GetLastError(), "不是普通文件");
}

// Every reader gives the same reason for a name it cannot open as a file, from that one open.
TEST(HostileFiles, EveryReaderSaysWhyItCouldNotOpenTheName)
{
    using NewImage = std::function<std::unique_ptr<CDicomImage>()>;
    const std::pair<const char *, NewImage> readers[] = {
        {"DICOM", [] { return std::make_unique<CDicomImage>(); }},
        {"bitmap", [] { return std::make_unique<CBmpImage>(); }},
        {"JPEG", [] { return std::make_unique<CJpegImage>(); }},
        {"SEQ", [] { return std::make_unique<CSeqImage>(); }},
    };
    TempFiles files;
    const std::string fifo = files.path("image.dcm");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A readable name whose mode 0 denies reading to anyone but root.
    const std::string locked = files.write("locked.dcm", "DICM");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const bool asRoot = ::geteuid() == 0; // root reads a file whatever its mode
    const struct {
        std::string path;
        const char *reason;
    } cases[] = {
        {files.path("gone.dcm"), "文件不存在"},
        {files.path("gone/inside.dcm"), "文件不存在"},
        {files.path(""), "这是一个文件夹，不是图像文件"},
        {fifo, "不是普通文件"},
        {"/dev/zero", "不是普通文件"},
        {locked, asRoot ? nullptr : "没有读取此文件的权限"},
    };
    for (const auto &[name, newImage] : readers)
        for (const auto &refused : cases) {
            if (!refused.reason)
                continue;
            const std::unique_ptr<CDicomImage> image = newImage();
            EXPECT_FALSE(image->Load(refused.path.c_str())) << name << " " << refused.path;
            // Each reader must report exactly the same reason string for the same path.
            EXPECT_EQ(image->GetLastError(), refused.reason) << name << " " << refused.path;
        }
}

// The name now holds a file nested far past what the toolkit's parser survives; the checked file
// is the one parsed, values read later included.
TEST(HostileFiles, TheCheckedFileIsTheParsedFileWhateverHappensToItsName)
{
    TempFiles files;
    const std::string path = files.path("image.dcm");
    ASSERT_TRUE(QFile::copy(pydicomFile(QStringLiteral("CT_small.dcm")), QString::fromStdString(path)));
    // The file is opened before its name is swapped, and parsing later goes through this open
    // handle.
    const OpenFile checked(path.c_str());
    ASSERT_TRUE(checked.IsOpen());
    const std::string swapped = files.write(
        "swapped.dcm", QByteArray::fromStdString(NestedSequences(DicomEncoding::ImplicitLittle, 100000, false)));
    // Replaces the directory entry while checked still holds the original file.
    ASSERT_EQ(std::rename(swapped.c_str(), path.c_str()), 0);

    DcmFileFormat fileFormat;
    std::string reason;
    ASSERT_TRUE(ReadCheckedDicomFile(checked, fileFormat, EGL_noChange, DCM_MaxReadLength, &reason)) << reason;
    const Uint16 *pixels = nullptr;
    unsigned long count = 0;
    ASSERT_TRUE(fileFormat.getDataset()->findAndGetUint16Array(DCM_PixelData, pixels, &count).good());
    // CT_small's pixel data has 128 x 128 16-bit values, so this count proves the original file
    // was parsed.
    EXPECT_EQ(count, 128u * 128u);
}

TEST(HostileFiles, SavingRefusesALinkAtTheNameAndWritesNothingThroughIt)
{
    TempFiles files;
    const std::string victim = files.write("victim.txt", "precious");
    const std::string linked = files.path("saved.bmp");
    // The name to be saved is a link to an existing file.
    ASSERT_EQ(symlink(victim.c_str(), linked.c_str()), 0);
    const std::string dangling = files.path("dangling.bmp");
    const std::string danglingTarget = files.path("created-by-link");
    // A link to a name that does not exist, which writing through it would create.
    ASSERT_EQ(symlink(danglingTarget.c_str(), dangling.c_str()), 0);

    EXPECT_FALSE(SaveWholeFile(linked.c_str(), "overwritten"));
    EXPECT_FALSE(SaveWholeFile(dangling.c_str(), "overwritten"));
    EXPECT_EQ(files.read(victim), "precious");
    // The dangling link's target must not have been created.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(danglingTarget)));
}

TEST(HostileFiles, SavingReplacesAFileAndKeepsItsPermissions)
{
    TempFiles files;
    const std::string path = files.write("saved.bmp", "old");
    // Mode 0640 must survive the file being replaced.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveWholeFile(path.c_str(), "new content"));
    EXPECT_EQ(files.read(path), "new content");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Nothing of the staging file is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(files.path(""))).entryList(QDir::Files).size(), 1);
}

TEST(HostileFiles, SavingIntoAFolderOrAMissingFolderFails)
{
    TempFiles files;
    // A folder, a path inside a missing folder and an empty name must all fail.
    EXPECT_FALSE(SaveWholeFile(files.path("").c_str(), "x"));
    EXPECT_FALSE(SaveWholeFile(files.path("missing/saved.bmp").c_str(), "x"));
    EXPECT_FALSE(SaveWholeFile("", "x"));
}

} // namespace
