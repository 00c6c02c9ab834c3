// A full repaint of the view: a 4 x 4 page of 512 x 512 CT-like images of a document, composed
// off-screen as the view composes it (background, bitmaps, overlay text, rulers, frames) and copied in
// one piece onto a window-sized surface, as its paint event copies it to the window.
#include "app/QuenviaDoc.h"
#include "app/ViewPage.h"
#include "image/ImageSet.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSide = 512;
constexpr int kImages = 16;

// A 12-bit CT-like slice: a disc of soft tissue with a ring of bone, rescaled to Hounsfield units.
bool writeSlice(const QString &path, int variant)
{
    std::vector<Uint16> pixels(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double r = std::hypot(x - kSide / 2.0, y - kSide / 2.0);
            const int value = r < 180 ? 1040 + (x * 7 + y * 3 + variant) % 40 : r < 200 ? 2200 : 24;
            pixels[std::size_t(y) * kSide + std::size_t(x)] = Uint16(value);
        }
    DcmFileFormat file;
    DcmDataset &data = *file.getDataset();
    data.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
    data.putAndInsertString(DCM_PatientName, "Bench^Page");
    data.putAndInsertString(DCM_PatientID, "BENCH");
    data.putAndInsertString(DCM_StudyDate, "20240102");
    data.putAndInsertString(DCM_Modality, "CT");
    data.putAndInsertString(DCM_PixelSpacing, "0.7\\0.7");
    data.putAndInsertString(DCM_WindowCenter, "40");
    data.putAndInsertString(DCM_WindowWidth, "400");
    data.putAndInsertString(DCM_RescaleIntercept, "-1024");
    data.putAndInsertString(DCM_RescaleSlope, "1");
    data.putAndInsertUint16(DCM_SamplesPerPixel, 1);
    data.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    data.putAndInsertUint16(DCM_Rows, kSide);
    data.putAndInsertUint16(DCM_Columns, kSide);
    data.putAndInsertUint16(DCM_BitsAllocated, 16);
    data.putAndInsertUint16(DCM_BitsStored, 12);
    data.putAndInsertUint16(DCM_HighBit, 11);
    data.putAndInsertUint16(DCM_PixelRepresentation, 0);
    data.putAndInsertUint16Array(DCM_PixelData, pixels.data(), unsigned(pixels.size()));
    return file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).good();
}

void BM_ViewFullPageRepaint(benchmark::State &state)
{
    QTemporaryDir dir;
    CQuenviaDoc doc;
    for (int i = 0; i < kImages; ++i) {
        const QString path = dir.filePath(QStringLiteral("slice%1.dcm").arg(i));
        if (!writeSlice(path, i) || !doc.OnOpenDocument(path)) {
            state.SkipWithError("the page's images could not be written or opened");
            return;
        }
    }
    int rows = 4;
    int columns = 4;
    doc.GetImageSet().SetLayout(rows, columns);
    const QSize client(int(state.range(0)), int(state.range(1)));
    QImage backBuffer;
    QImage window(client, QImage::Format_RGB32);
    const MagnifierState noMagnifier;
    for (auto _ : state) {
        ComposeViewPage(backBuffer, doc.GetImageSet(), client, 1.0, noMagnifier);
        QPainter painter(&window);
        painter.drawImage(0, 0, backBuffer);
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}

} // namespace

BENCHMARK(BM_ViewFullPageRepaint)->Args({1280, 1024})->Args({1920, 1200})->Unit(benchmark::kMillisecond);
