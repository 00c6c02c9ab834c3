// Loading the inputs this toolkit release cannot survive answers false instead of crashing
// (sequences nested thousands deep), never returning (a JPEG frame holding a TEM marker) or
// allocating memory for frames the file does not hold.

#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomImage.h"
#include "tests/support/DicomBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

// A load that has not returned after this long never will: the process ends with a failure
// instead of leaving the test run hanging.
constexpr std::chrono::seconds kDeadline{60};

// Runs the load on a thread of its own and waits at most kDeadline for its answer. A load that
// returns in time gives its result. One that does not ends the whole test process, since a running
// thread can be neither stopped nor joined.
bool LoadBeforeDeadline(const QString &path)
{
    // The lambda holds its own copy of the encoded name, because the detached thread may still
    // read it after this function has returned.
    const QByteArray name = QFile::encodeName(path);
    std::packaged_task<bool()> task([name] { return CDicomImage().Load(name.constData()); });
    std::future<bool> answer = task.get_future();
    // Detached so the std::thread object can be destroyed here while the load still runs;
    // destroying it while joinable would call std::terminate.
    std::thread(std::move(task)).detach();
    if (answer.wait_for(kDeadline) != std::future_status::ready) {
        std::fprintf(stderr, "Load(%s) did not return within %lld seconds\n", name.constData(),
                     static_cast<long long>(kDeadline.count()));
        // _Exit does not flush stdio buffers, so the message is flushed by hand first.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    return answer.get();
}

class DicomLoadHazard : public ::testing::Test {
protected:
    void SetUp() override { RegisterDicomCodecs(); }
    QTemporaryDir m_dir;
};

TEST_F(DicomLoadHazard, DeeplyNestedSequencesFailTheLoad)
{
    const QString path = m_dir.filePath("deep.dcm");
    WriteBytes(path, FileWithMetaHeader("1.2.840.10008.1.2.1",
                                        ImageHeader(DicomEncoding::ExplicitLittle, 4, 4) +
                                            NestedSequences(DicomEncoding::ExplicitLittle, 5700, false)));
    EXPECT_FALSE(LoadBeforeDeadline(path));
}

TEST_F(DicomLoadHazard, TemMarkerInAJpegFrameFailsTheLoad)
{
    const QString path = m_dir.filePath("tem.dcm");
    DicomBytes dataset;
    // The fragment's length is given as 8 because the bytes hold NULs, which would end a string
    // built from the pointer alone.
    dataset.Raw(ImageHeader(DicomEncoding::ExplicitLittle, 8, 8))
        .EncapsulatedPixelData(DicomBytes::Fragment(std::string("\xFF\xD8\xFF\x01\xFF\xD9\x00\x00", 8)));
    WriteBytes(path, FileWithMetaHeader("1.2.840.10008.1.2.4.50", dataset.Bytes()));
    EXPECT_FALSE(LoadBeforeDeadline(path));
}

TEST_F(DicomLoadHazard, KeptFuzzFindingsFailTheLoad)
{
    // Every file kept in the source tree's fuzz/regressions/dicom folder must fail to load; an
    // empty or absent folder makes the loop run zero times.
    const QDir dir(QStringLiteral(QUENVIA_SOURCE_DIR "/fuzz/regressions/dicom"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        EXPECT_FALSE(LoadBeforeDeadline(dir.filePath(name))) << name.toStdString();
    }
}

// One header's claim of rows, columns and frame count, the count given as text; name becomes the
// test's name.
struct FrameClaim {
    const char *name;
    std::uint16_t rows;
    std::uint16_t columns;
    const char *frames;
};

class FramesBeyondThePixelData : public DicomLoadHazard, public ::testing::WithParamInterface<FrameClaim> {};

TEST_P(FramesBeyondThePixelData, FailTheLoad)
{
    const FrameClaim &c = GetParam();
    const QString path = m_dir.filePath("frames.dcm");
    DicomBytes dataset;
    dataset.Raw(ImageHeader(DicomEncoding::ExplicitLittle, c.rows, c.columns, c.frames))
        .Element(0x7FE0, 0x0010, "OB", std::string(64, '\x40'));
    WriteBytes(path, FileWithMetaHeader("1.2.840.10008.1.2.1", dataset.Bytes()));
    EXPECT_FALSE(LoadBeforeDeadline(path));
}

INSTANTIATE_TEST_SUITE_P(Claims, FramesBeyondThePixelData,
                         ::testing::Values(FrameClaim{"GigabytesFromSixtyFourBytes", 4096, 4096, "100"},
                                           FrameClaim{"RowsColumnsFramesPast32Bits", 65535, 65535, "65535"},
                                           FrameClaim{"FramesHuge", 8, 8, "2147483647"}),
                         [](const ::testing::TestParamInfo<FrameClaim> &info) { return std::string(info.param.name); });

} // namespace
